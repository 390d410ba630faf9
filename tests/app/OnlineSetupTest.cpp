// Where the game finds its backend: its own unless told otherwise, a remote one given by
// --backend URL, or none with --offline; and what a player may not type.

#include "app/OnlineGame.h"
#include "platform/Log.h"
#include "server/EmbeddedServer.h"

namespace hr {
namespace {

using OnlineSetupTest = OnlineGameTest;

TEST_F(OnlineSetupTest, TheGameTalksToTheBackendItWasGiven) {
    testsupport::TempDir remoteDir("hr-remote");
    server::EmbeddedServer remote;  // a heroes-road-server elsewhere, as far as the game can tell
    remote.start(remoteDir.path().string(), {LoginSettings::defaultDeviceTitleId});

    struct Case {
        const char* what;
        OnlineOptions options;
        OnlineSetup::Backend backend;
        std::string baseUrl;
        bool connected;
    };
    // The device logs in first to its own backend, so a remote one knows nothing of it yet.
    const Case cases[] = {
        {"its own", {dir.path()}, OnlineSetup::Backend::Embedded, "", true},
        {"a remote one",
         {dir.path(), remote.baseUrl() + "/"},
         OnlineSetup::Backend::Remote,
         remote.baseUrl(),
         true},
        {"none", {dir.path(), "", true}, OnlineSetup::Backend::None, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options = c.options;
        LogCapture log;
        launch();
        ASSERT_TRUE(framesUntilScene("IntroScene"));
        EXPECT_EQ(online->backend(), c.backend);
        if (!c.baseUrl.empty()) {
            EXPECT_EQ(online->baseUrl(), c.baseUrl);
        }
        EXPECT_EQ(login().isConnectedPlayfab, c.connected);
        EXPECT_EQ(login().newAccount, c.connected);  // a first login on each backend
        EXPECT_TRUE(log.contains("loaded data (local)"));
    }
    remote.stop();
}

TEST_F(OnlineSetupTest, OfflineTheGameSaysSoOnceAndNeverTriesToLogIn) {
    keepReturningPlayersSave();
    options = {dir.path(), "", true};
    LogCapture log;
    launch();
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();  // the scene loader applies the save
    for (int i = 0; i < 65; ++i) frame(1.0f);  // two autosaves, each of which would ask for a login

    std::vector<std::string> about;  // what was said about logins and the backend
    for (const LogLine& line : log.lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
        if (line.text.find("playfab") != std::string::npos || line.text.find("offline") != std::string::npos)
            about.push_back(line.text);
    }
    EXPECT_EQ(about, std::vector<std::string>{"playing offline: no backend, no logins"});
    EXPECT_TRUE(log.contains("loaded data (local)"));
    EXPECT_TRUE(log.contains("saved data (local)"));
    EXPECT_FALSE(login().isConnectedPlayfab);
    EXPECT_EQ(online->client().callsInFlight(), 0);
}

TEST_F(OnlineSetupTest, ABackendThePlayerCannotMeanIsRefusedWithTheReason) {
    struct Case {
        OnlineOptions options;
        const char* reason;  // empty: accepted
    };
    const Case cases[] = {
        {{dir.path(), "https://A1B2C.playfabapi.com"}, ""},
        {{dir.path(), "https://{TitleId}.playfabapi.com"}, ""},
        {{dir.path(), "http://127.0.0.1:8080/"}, ""},
        {{dir.path(), "http://127.0.0.1:8080", true}, "--backend and --offline cannot go together"},
        {{dir.path(), "127.0.0.1:8080"}, "it must start with http:// or https://"},
        {{dir.path(), "http://127.0.0.1:0"}, "its port must be a number from 1 to 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.backendUrl);
        const std::string problem = onlineOptionsProblem(c.options);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(problem.empty(), *c.reason == '\0') << problem;
        if (!problem.empty()) {
            EXPECT_THROW(OnlineSetup setup(c.options), std::invalid_argument);
        }
    }
}

}  // namespace
}  // namespace hr
