// The data folder's notices as the player sees them, in the real game played by a script: a
// damaged store over the intro, a full disk over the game and the "not saving" sign left after
// it, a device id that cannot be kept, a second game on a held folder, and the web portal's two
// notices of the save played (the browser's copy, a backend copy left alone); in Chinese and in
// English (the "-en" files). The PNGs go to the build folder (tests/sdl/screenshots), each also
// checked for the notice's box or the sign, and in English for texts without an English form.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameScenes.h"
#include "core/DataManager.h"
#include "core/LoginSettings.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScriptRunner.h"
#include "platform/sdl/SdlSession.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/DeviceId.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "sdl/PixelColor.h"
#include "support/Files.h"
#include "support/TextCoverage.h"
#include "ui/DataFolderNotice.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
const fs::path kOut = HR_TEST_OUTPUT_DIR;

const Color kNoticeBox = Color::fromBytes(0x1C, 0x22, 0x30);

bool near(Color a, Color b, float tolerance = 10.0f) {
    return testsupport::nearColor(a, b, tolerance);
}

// Another game, holding the folder while a shot is taken.
std::unique_ptr<DataFolderLock> otherGame;

struct Shot {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;    // before the game starts
    std::function<void(const fs::path& folder)> meanwhile;  // two seconds in, if given
    // Played one after another; between two parts the store's writes are waited for, as the
    // frames of a script run far faster than the disk. {out} stands for the screenshots' folder,
    // {lang} for "-en" in English.
    std::vector<const char*> parts;
    bool notice;     // the notice's box in the middle of the first shot
    bool notSaving;  // the sign in the last shot
};

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

void storeSave(const fs::path& folder) {
    PreferencesStore store(folder);
    store.setString(DataManager::userDataKey, encodeSaveText(saveRecordJsonForTests()));
    ASSERT_TRUE(store.save());
}

class DataFolderScreens : public ::testing::TestWithParam<std::tuple<Shot, Language>> {
  protected:
    void TearDown() override { testsupport::useShippedCatalogue(Language::Chinese); }

    testsupport::TempDir dir{"hr-data-folder-shots"};
    fs::path folder = dir / "heroes-road";
    SdlSession sdl{SdlSession::Video::Offscreen};
};

TEST_P(DataFolderScreens, ShowTheNotice) {
    const auto& [shot, language] = GetParam();
    const std::string suffix = language == Language::English ? "-en" : "";
    fs::create_directories(folder);
    shot.prepare(folder);
    fs::create_directories(kOut);

    std::vector<fs::path> shots;
    {
        SceneManager scenes;
        GameStartOptions options{folder, true};
        options.language = language;
        registerGameScenes(scenes, options);
        scenes.loadScene(kStartScene);
        runScript(scenes, parseScript("wait 2\n", shot.name));
        if (shot.meanwhile) shot.meanwhile(folder);
        for (const char* part : shot.parts) {
            std::string script = part;
            replaceAll(script, "{out}", kOut.string());
            replaceAll(script, "{lang}", suffix);
            for (const fs::path& png : runScript(scenes, parseScript(script, shot.name)).screenshots)
                shots.push_back(png);
            if (PreferencesStore::Instance) PreferencesStore::Instance->flush();
        }
        if (language == Language::English) {
            const UiElement& notice =
                DataFolderNotice::Instance->gameObject->getComponent<UiCanvas>()->root();
            for (const std::string& text : testsupport::textsWithoutEnglish(notice)) ADD_FAILURE() << text;
        }
        quitGame();
    }
    otherGame.reset();
    ASSERT_FALSE(shots.empty());
    const PngImage first = PngImage::load(shots.front());
    EXPECT_EQ(near(first.at(250, 200), kNoticeBox), shot.notice) << shots.front();
    const PngImage last = PngImage::load(shots.back());
    const Color sign = last.at(790, 16);
    EXPECT_EQ(sign.r > 0.55f && sign.g < 0.25f, shot.notSaving) << shots.back();
}

INSTANTIATE_TEST_SUITE_P(
    Notices, DataFolderScreens,
    ::testing::Combine(::testing::Values(
        Shot{"damaged_store",
             [](const fs::path& folder) {
                 testsupport::writeFile(folder / PreferencesStore::fileName, "{\"UserData\": \"cut sh");
             },
             {}, {"wait 1\nscreenshot {out}/datafolder-damaged-store{lang}.png\n"}, true, false},
        Shot{"disk_full",
             storeSave,
             // The game's next write lands on a device that is always full.
             [](const fs::path& folder) {
                 fs::create_symlink("/dev/full", folder / PreferencesStore::temporaryFileName);
             },
             // Over the game's first autosave; then the sign alone, once the notice is read.
             {"wait 31\n",
              "frames 2\nscreenshot {out}/datafolder-disk-full{lang}.png\n"
              "click dataFolderNoticeOkButton\nframes 2\nscreenshot {out}/datafolder-not-saving{lang}.png\n"},
             true, true},
        Shot{"device_id",
             [](const fs::path& folder) {
                 fs::create_directories(folder / (std::string(kDeviceIdFileName) + ".tmp") / "in-the-way");
             },
             {}, {"wait 1\nscreenshot {out}/datafolder-device-id{lang}.png\n"}, true, false},
        Shot{"held",
             [](const fs::path& folder) {
                 storeSave(folder);
                 otherGame = std::make_unique<DataFolderLock>(folder);
             },
             {}, {"wait 1\nscreenshot {out}/datafolder-held{lang}.png\n"}, true, false},
        // A portal player without a backend, with a copy in the browser.
        Shot{"portal_offline",
             [](const fs::path& folder) {
                 testsupport::writeFile(folder / LoginSettings::fileName,
                                        R"({"portalIdentity": "31337|Hana|hana-ticket"})");
                 PreferencesStore store(folder);
                 store.setString(std::string(DataManager::userDataKey) + ":31337",
                                 encodeSaveText(saveRecordJsonForTests()));
                 ASSERT_TRUE(store.save());
             },
             {}, {"wait 1\nscreenshot {out}/datafolder-portal-offline{lang}.png\n"}, true, false},
        // The notice as a reconnection that finds the backend's copy further along gives it.
        Shot{"portal_server_ahead", storeSave,
             [](const fs::path&) { DataManager::Instance->saveSourceMessage = DataManager::serverCopyAheadNotice; },
             {"wait 1\nscreenshot {out}/datafolder-portal-server-ahead{lang}.png\n"}, true, false}),
                       ::testing::Values(Language::Chinese, Language::English)),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) + "_" +
               std::string(languageCode(std::get<1>(param.param)));
    });

}  // namespace
}  // namespace hr
