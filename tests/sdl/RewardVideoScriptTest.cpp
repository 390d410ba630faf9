// A reward video on the desktop, in the real game played by a script as a player plays it: the
// compact offer's bundle watched to the end through the desktop host's stand-in video is granted
// and saved; a shop offer whose video is closed early is not; the video-ad offer likewise. Screenshots of both videos go to
// the build folder (tests/sdl/screenshots).

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameScenes.h"
#include "app/HostChoice.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/ScriptRunner.h"
#include "platform/sdl/SdlSession.h"
#include "platform/store/PreferencesStore.h"
#include "ui/UIManager.h"
#include "support/Files.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// A player well into the game (more than a day played: the compact offer's button shows).
void storeSave(const fs::path& folder) {
    nlohmann::json record = nlohmann::json::parse(saveRecordJsonForTests());
    nlohmann::json state = nlohmann::json::parse(record["GameManagerData"].get<std::string>());
    state["hasAcceptedEULA"] = true;
    record["GameManagerData"] = state.dump();
    PreferencesStore store(folder);
    store.setString(DataManager::userDataKey, encodeSaveText(record.dump()));
    ASSERT_TRUE(store.save());
}

// The game state the device store holds.
nlohmann::json savedState(const fs::path& folder) {
    PreferencesStore store(folder);
    const DecodedSaveText decoded = decodeSaveText(store.getString(DataManager::userDataKey));
    EXPECT_TRUE(decoded.ok());
    return nlohmann::json::parse(nlohmann::json::parse(decoded.json)["GameManagerData"].get<std::string>());
}

// A stored player well into the game, its folder and the screenshots' folder, and the offscreen
// window the game plays in; the desktop host is taken down after each test.
class RewardVideoScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        storeSave(folder);
        fs::create_directories(out);
    }
    void TearDown() override { HostBridge::install(nullptr); }

    testsupport::TempDir dir{"hr-reward-video-script"};
    const fs::path folder = dir / "heroes-road";
    const std::string out = HR_TEST_OUTPUT_DIR;
    SdlSession sdl{SdlSession::Video::Offscreen};
    LogCapture log;
};

TEST_F(RewardVideoScript, WatchedToTheEndIsGrantedAndSavedClosedEarlyIsNot) {
    {
        installHost(HostChoice::Desktop, false);
        SceneManager scenes;
        registerGameScenes(scenes, GameStartOptions{folder, true});
        scenes.loadScene(kStartScene);
        runScript(scenes, parseScript("wait-for iapAdButton\n"
                                      "click iapAdButton\n"
                                      "click adIapProgressBundleWatchButton\n"
                                      "wait 2\n"
                                      "screenshot " +
                                          out +
                                          "/script-stand-in-video.png\n"
                                          "wait-for iapResultOkButton 10\n"
                                          "screenshot " +
                                          out +
                                          "/script-reward-granted.png\n"
                                          "click iapResultOkButton\n",
                                      "watched"));
        ASSERT_TRUE(GameManager::Instance->iapProgressBundle);
        PreferencesStore::Instance->flush();
        EXPECT_EQ(savedState(folder)["iapProgressBundle"], true) << "saved at once";
        EXPECT_TRUE(log.contains("host message: RewardBuyProgressBundle"));

        // On from the compact offer to the shop, and a video closed early there.
        runScript(scenes, parseScript("click iapAdStoreButton\n"
                                      "click heroDamageWatchButton\n"
                                      "wait 2\n"
                                      "click standInVideoCloseButton\n"
                                      "wait 6\n"
                                      "screenshot " +
                                          out + "/script-video-closed-early.png\n",
                                      "closed early"));
        EXPECT_FALSE(GameManager::Instance->iap2xHeroDamage);
        EXPECT_FALSE(GameManager::Instance->iapSlayerBundle);
        quitGame();
    }
    EXPECT_EQ(savedState(folder)["iap2xHeroDamage"], false);
    EXPECT_TRUE(log.contains("stand-in video closed before its end, not watched: RewardBuyHeroDamagex2"));
}

TEST_F(RewardVideoScript, TheVideoAdOfferPaysOnlyForAVideoWatchedToTheEnd) {
    int watchedBefore = 0;
    {
        installHost(HostChoice::Desktop, false);
        SceneManager scenes;
        registerGameScenes(scenes, GameStartOptions{folder, true});
        scenes.loadScene(kStartScene);
        // The offer comes every few minutes of play; this player's next one is due now.
        runScript(scenes, parseScript("wait-for iapAdButton\n", "loaded"));
        ASSERT_FALSE(GameManager::Instance->iapSkipAds) << "the offer asks for a video";
        watchedBefore = GameManager::Instance->adsWatched;
        UIManager::Instance->videoAdTimer = 0.1f;
        runScript(scenes, parseScript("wait-for videoAdButton 5\n"
                                      "click videoAdButton\n"
                                      "click videoAdWatchButton\n"
                                      "wait 2\n"
                                      "screenshot " +
                                          out +
                                          "/script-video-ad-stand-in.png\n"
                                          "wait-for videoAdCollectButton 10\n"
                                          "click videoAdCollectButton\n",
                                      "watched"));
        EXPECT_EQ(GameManager::Instance->adsWatched, watchedBefore + 1);
        EXPECT_TRUE(log.contains("host message: RewardVideoAdReward"));

        // The next offer's video closed early: no collect button, nothing counted.
        UIManager::Instance->videoAdTimer = 0.1f;
        runScript(scenes, parseScript("wait-for videoAdButton 5\n"
                                      "click videoAdButton\n"
                                      "click videoAdWatchButton\n"
                                      "wait 2\n"
                                      "click standInVideoCloseButton\n"
                                      "wait 6\n"
                                      "screenshot " +
                                          out +
                                          "/script-video-ad-closed-early.png\n"
                                          "click videoAdExitButton\n",
                                      "closed early"));
        EXPECT_EQ(GameManager::Instance->adsWatched, watchedBefore + 1);
        quitGame();
    }
    EXPECT_EQ(savedState(folder)["adsWatched"], watchedBefore + 1) << "the watched video's count is saved";
}

}  // namespace
}  // namespace hr
