// The save on the game's own backend: a device's save arrives as the device wrote it and reads
// back as the same record, a portal player's next run reads its save back from the backend, and
// quitting gets the last save out before that backend stops.

#include "app/OnlineGame.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/ui/UiElement.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

using OnlineSaveTest = OnlineGameTest;

TEST_F(OnlineSaveTest, ADeviceSaveOnTheServerIsReadBackOnTheWebPortalsReadPathLater) {
    keepReturningPlayersSave();
    launch();
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(login().isConnectedPlayfab);
    const std::string player = login().playFabID;
    GameManager::Instance->resGold = 4242;

    LogCapture log;
    data().saveData(true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log.contains("saved data (server)"));
    const std::string savedText = store->getString(DataManager::userDataKey);
    const std::string savedRecord = data().recordJson();
    quit();

    online = std::make_unique<OnlineSetup>(options);  // a later run
    auto saved = userDataOnTheServer(player);
    EXPECT_EQ(saved["UserData"].Value, savedText);
    EXPECT_EQ(saved["Resources"].Value, "Gold: 4,242 // BPs: 2,000 // Gems: 35");
    EXPECT_EQ(saved["HighestWave"].Value, "512");
    EXPECT_EQ(saved["AutoBanned"].Value, "False");
    DataManager record;
    std::string whyNot;
    ASSERT_TRUE(record.loadSaveText(saved["UserData"].Value, &whyNot)) << whyNot;
    EXPECT_EQ(record.recordJson(), savedRecord);
}

TEST_F(OnlineSaveTest, APortalPlayersNextRunReadsTheSaveBackFromTheServer) {
    const auto onThePortal = [](const char* identity) {
        return [identity](LoginSettings& s) { s.portalIdentity = identity; };
    };
    LogCapture firstRun;
    launch(onThePortal("31337|Portal Hero|portal-ticket"));
    ASSERT_TRUE(framesUntilScene("IntroScene"));  // nothing saved yet: a new player
    ASSERT_TRUE(settle());
    EXPECT_TRUE(firstRun.contains("loaded data (server)"));
    EXPECT_TRUE(login().newAccount);
    EXPECT_EQ(displayNameOnTheServer(), "Portal Hero");  // a new account takes the portal's name
    EXPECT_EQ(userDataOnTheServer(login().playFabID, LoginSettings::defaultPortalTitleId).count("UserData"),
              0u);

    // The player plays to the middle of the game and saves.
    std::string whyNot;
    ASSERT_TRUE(data().loadSaveText(encodeSaveText(saveRecordJsonForTests()), &whyNot)) << whyNot;
    scenes->loadScene("GameScene");
    frame();
    GameManager::Instance->resGold = 777;
    data().saveData(true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(firstRun.contains("saved data (server)"));
    const std::string savedRecord = data().recordJson();

    // The next run, with nothing on the device: the portal's save lives on the backend.
    quit();
    for (const char* file : {PreferencesStore::fileName, PreferencesStore::previousFileName})
        fs::remove(dir / file);
    LogCapture nextRun;
    launch(onThePortal("31337|Portal Hero|portal-ticket"));
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    EXPECT_TRUE(nextRun.contains("loaded data (server)"));
    EXPECT_FALSE(nextRun.contains("loaded data (local)"));
    EXPECT_FALSE(login().newAccount);
    EXPECT_EQ(data().recordJson(), savedRecord);
    EXPECT_EQ(GameManager::Instance->resGold, 777);

    // The same portal id with another ticket is refused: without its save the game cannot start.
    LogCapture refused;
    launch(onThePortal("31337|Portal Hero|someone-elses-ticket"));
    ASSERT_TRUE(framesUntil([&] { return refused.contains("failed to login to playfab"); }));
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(login().playfabPanel);
    EXPECT_TRUE(login().playfabPanel->activeSelf());
    EXPECT_EQ(activeScene(), "MainScene");
    EXPECT_FALSE(refused.contains("loaded data (local)"));
}

TEST_F(OnlineSaveTest, QuittingGetsTheLastSaveOutBeforeTheGamesBackendStops) {
    keepReturningPlayersSave();
    launch();
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    ASSERT_TRUE(settle());
    const std::string player = login().playFabID;
    GameManager::Instance->resGold = 999;

    LogCapture log;
    GameManager::Instance->onApplicationQuit();  // the forced save of the quit hook
    online->finish();
    EXPECT_TRUE(log.contains("saved data (server)"));
    EXPECT_EQ(online->client().callsInFlight(), 0);
    const std::string saved = store->getString(DataManager::userDataKey);
    quit();

    online = std::make_unique<OnlineSetup>(options);  // the next start's backend
    EXPECT_EQ(userDataOnTheServer(player)["UserData"].Value, saved);
}

}  // namespace
}  // namespace hr
