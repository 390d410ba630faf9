// Logging in to the game's own backend from launch: the throttle, the device id across restarts,
// the name of a new account, a reconnection inside the game, the portal's guest and the
// development e-mail login.

#include <sstream>

#include "app/OnlineGame.h"
#include "core/GameManager.h"
#include "core/SceneLoadManager.h"
#include "platform/Log.h"
#include "platform/store/DeviceId.h"
#include "platform/ui/UiElement.h"
#include "server/AdminCommand.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Starts the game against a real backend in a scratch folder and checks how it logs in, through
// the login manager's state, the active scene and the captured log. Each test puts its files in
// the folder first, since launching reads them, then launches, steps frames until a scene is
// reached and settles the calls still in flight before checking. Quitting and launching again
// within a test keeps the folder, which is how a restart finds the earlier device id. This helper
// matches only the start of a line, for messages that go on with changing values.
bool anyLineStartsWith(const LogCapture& log, std::string_view start) {
    for (const LogLine& line : log.lines())
        if (line.text.starts_with(start)) return true;
    return false;
}

using OnlineLoginTest = OnlineGameTest;

// The save must be in the store before the launch: it is what leads to GameScene instead of
// IntroScene. The frames up to the first checks add no game time, so the first login counts as
// made at 0 s.
TEST_F(OnlineLoginTest, TheFirstLoginPassesAndOneTenSecondsLaterWaitsWithoutSending) {
    keepReturningPlayersSave();
    LogCapture log;
    launch();
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();  // the scene loader applies the save
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log.contains("connecting to server via desktop device id"));
    EXPECT_FALSE(anyLineStartsWith(log, "attempting to connect to server too often"));
    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_EQ(data().lastReconnectAttempt, 0.0f);  // no game time has passed since

    // Ten frames of one second bring the game clock to 10 s. Logins are kept 30 s apart, so the
    // next attempt is told to wait 30 - 10 = 20 s.
    for (int i = 0; i < 10; ++i) frame(1.0f);
    ASSERT_TRUE(settle());
    // Calls are settled and the log emptied first, so that the exact list of lines and the zero
    // calls in flight below speak of this one attempt alone.
    log.clear();
    login().loginToPlayFab();
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info, "logging into playfab..."},
                  {LogLevel::Info, "attempting to connect to server too often... waiting 20.00s"},
              }));
    EXPECT_EQ(online->client().callsInFlight(), 0);
}

TEST_F(OnlineLoginTest, ANewDeviceAccountIsNamedNewPlayerAndTheMachineKeepsItAcrossRestarts) {
    LogCapture firstStart;
    launch();
    ASSERT_TRUE(framesUntilScene("IntroScene"));  // a new player
    ASSERT_TRUE(settle());
    EXPECT_TRUE(firstStart.contains("made a new device id in " + (dir / kDeviceIdFileName).string()));
    EXPECT_TRUE(firstStart.containsError("successfully logged into playfab"));
    EXPECT_TRUE(firstStart.contains("successfully updated display name"));
    EXPECT_TRUE(login().newAccount);
    EXPECT_EQ(displayNameOnTheServer(), "NewPlayer");
    const std::string player = login().playFabID;
    EXPECT_NE(player, "no");
    const std::string deviceId = testsupport::readFile(dir / kDeviceIdFileName);
    // The device id is what logs this machine in, so no line may show it. Searching for its first
    // 32 characters also finds an id logged without whatever follows it in the file.
    for (const LogLine& line : firstStart.lines())
        EXPECT_EQ(line.text.find(deviceId.substr(0, 32)), std::string::npos);

    struct Restart {
        const char* what;
        const char* deviceIdFile;  // written before the start; null: left as it is
        bool sameAccount;
    };
    // The plain restart comes first, while the id file is still the one the first start made; the
    // second case overwrites it, and the game then gets a new account.
    for (const Restart& restart :
         {Restart{"a restart", nullptr, true}, Restart{"a damaged device id", "0123456789abcdef\n", false}}) {
        SCOPED_TRACE(restart.what);
        quit();
        if (restart.deviceIdFile) testsupport::writeFile(dir / kDeviceIdFileName, restart.deviceIdFile);
        LogCapture log;
        launch();
        ASSERT_TRUE(framesUntilScene("IntroScene"));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(login().isConnectedPlayfab);
        // Comparing the equality with the flag checks both ways: the same player after a plain
        // restart, a different one after the damage.
        EXPECT_EQ(login().playFabID == player, restart.sameAccount);
        EXPECT_EQ(login().newAccount, !restart.sameAccount);
        EXPECT_EQ(log.containsError("the device id in"), !restart.sameAccount);
        // The damaged text is kept under another name, unchanged, rather than lost when a new id
        // is made.
        if (restart.deviceIdFile) {
            EXPECT_EQ(testsupport::readFile(dir / kDamagedDeviceIdFileName), restart.deviceIdFile);
        }
    }
}

TEST_F(OnlineLoginTest, AReconnectionInTheGameSceneRestoresTheConnectionAndLoadsNothing) {
    keepReturningPlayersSave();
    launch();
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    ASSERT_TRUE(settle());
    const std::string player = login().playFabID;
    // Kept to compare at the end: a scene loaded again would bring a new loader.
    const SceneLoadManager* loader = SceneLoadManager::Instance;

    // The connection is lost (a save refused for its ticket, say); the autosave then asks for a login.
    login().isConnectedPlayfab = false;
    login().playFabID = "no";
    // A gold amount that is not in the save, so loading the save over the running game would show
    // as a changed value.
    GameManager::Instance->resGold = 4321;
    LogCapture log;
    // Thirty seconds of game time are needed to get past the login throttle, counted from the
    // first login at 0 s.
    for (int i = 0; i < 30; ++i) frame(1.0f);
    EXPECT_TRUE(log.contains("connecting to server via desktop device id"));
    ASSERT_TRUE(settle());
    // A few more frames after the answer give a wrongly requested scene load the chance to happen
    // before the checks.
    for (int i = 0; i < 5; ++i) frame();

    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_EQ(login().playFabID, player);
    EXPECT_FALSE(log.contains("loaded data (local)"));
    EXPECT_EQ(activeScene(), "GameScene");
    EXPECT_EQ(SceneLoadManager::Instance, loader);
    EXPECT_EQ(GameManager::Instance->resGold, 4321);
}

// The identity reads id, name, ticket. Id 0 alone makes a guest, and so does the name Guest alone;
// the other fields are filled in to show it.
TEST_F(OnlineLoginTest, APortalGuestIsShownTheGuestPanelAndNoLoginIsSent) {
    // The last has no ticket to log in with: the player must log in to the portal as well.
    for (const char* identity : {"0|Somebody|ticket", "31337|Guest|ticket", "31337|Hero|"}) {
        SCOPED_TRACE(identity);
        LogCapture log;
        launch([&](LoginSettings& s) { s.portalIdentity = identity; });
        frame();
        EXPECT_TRUE(log.contains("initializing kong api"));
        EXPECT_EQ(online->client().callsInFlight(), 0);
        ASSERT_TRUE(login().kongGuestPanel);
        EXPECT_TRUE(login().kongGuestPanel->activeSelf());
        EXPECT_TRUE(login().APIInitialized);
        EXPECT_FALSE(login().PlayerLoggedIntoKongregate);
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(activeScene(), "MainScene");
        EXPECT_FALSE(login().isConnectedPlayfab);
    }
}

TEST_F(OnlineLoginTest, TheDevelopmentEmailLoginTakesItsAccountFromTheSettingsAndNeverLogsThePassword) {
    // The developer adds the account to the game's own backend, as `heroes-road-server admin` does.
    server::ServerSettings backend;
    backend.database = (dir / "backend.sqlite").string();
    // The command reads the password from this stream, as a line ended by a newline, so it is not
    // among the arguments.
    std::istringstream password("dev-password-1\n");
    std::ostringstream out, err;
    ASSERT_EQ(server::runAdminCommand(
                  backend, {"add-email-login", LoginSettings::defaultDeviceTitleId, "dev@example.com"},
                  password, out, err),
              0)
        << err.str();
    // The first line the command prints is the new account's player id, which the login must come
    // back with.
    const std::string player = out.str().substr(0, out.str().find('\n'));

    struct Case {
        const char* password;
        bool connected;
    };
    for (const Case& c : {Case{"dev-password-1", true}, Case{"a-wrong-password", false}}) {
        SCOPED_TRACE(c.password);
        quit();
        // The file has to be in place before the launch that reads it. The password is pasted into
        // the JSON as it is, so a case must not use quotes or backslashes.
        testsupport::writeFile(
            dir / LoginSettings::fileName,
            std::string(R"({"testEmail":"dev@example.com","testPassword":")") + c.password + "\"}");
        LogCapture log;
        launch();
        ASSERT_TRUE(framesUntilScene("IntroScene"));  // connected or not, the game starts
        EXPECT_TRUE(log.contains("connecting to server via custom test email"));
        EXPECT_EQ(login().isConnectedPlayfab, c.connected);
        EXPECT_EQ(login().playFabID == player, c.connected);
        EXPECT_EQ(log.contains("failed to login to playfab"), !c.connected);
        // A refused password must not lead to an account being made, and the right one finds the
        // account added above, so neither case is new.
        EXPECT_FALSE(login().newAccount);
        for (const LogLine& line : log.lines())
            EXPECT_EQ(line.text.find(c.password), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace hr
