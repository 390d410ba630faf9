// The web portal's start against a real backend that goes away and comes back: a guest plays on
// the browser's copy without ever logging in; a start without the backend plays the browser's
// copy and its progress reaches the backend once it answers again; of the two copies the one with
// more time played is played, and a backend copy that went further meanwhile is not written over.

#include "app/OnlineGame.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/ui/UiElement.h"
#include "server/HttpServer.h"
#include "server/ServerSettings.h"
#include "support/Canvases.h"

namespace hr {
namespace {

constexpr const char* kHana = "31337|Hana|hana-ticket";
constexpr const char* kHanaCopy = "UserData:31337";
constexpr const char* kGuestCopy = "UserData:0";

// The game's backend as its own server, on one port for its whole life, so that the game's
// client finds it again when it is back.
class BackendThatComesAndGoes {
public:
    explicit BackendThatComesAndGoes(const std::filesystem::path& folder) {
        settings_.database = (folder / "server.sqlite").string();
        settings_.port = 0;
        settings_.ioThreads = 1;
        settings_.titles = {LoginSettings::defaultDeviceTitleId, LoginSettings::defaultPortalTitleId};
    }
    void up() {
        server_ = std::make_unique<server::HttpServer>(settings_);
        settings_.port = server_->start();
    }
    void down() { server_.reset(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(settings_.port); }

private:
    server::ServerSettings settings_;
    std::unique_ptr<server::HttpServer> server_;
};

// The mid-game player's save with `seconds` of game time played, told apart by `mark` (the money
// spent, which nothing in these tests changes).
std::string savePlayed(int seconds, int mark) {
    GameManager* instance = GameManager::Instance;
    DataManager record;
    EXPECT_TRUE(record.loadRecordJson(saveRecordJsonForTests()));
    {
        GameManager game;
        fillMidGame(game);
        game.statTimePlayed = seconds;
        game.statMoneySpent = mark;
        record.GameManagerData = game.saveData();
    }
    GameManager::Instance = instance;
    return record.saveText();
}

int64_t markIn(const std::string& saveText) {
    DataManager record;
    std::string whyNot;
    EXPECT_TRUE(record.loadSaveText(saveText, &whyNot)) << whyNot;
    std::string error;
    const auto game = parseFlatJsonObject(record.GameManagerData, &error);
    const FlatJsonValue* mark = game ? game->find("statMoneySpent") : nullptr;
    return mark ? mark->integer : -1;
}

class OnlinePortalTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        backend.up();
        options.backendUrl = backend.url();
    }
    void TearDown() override {
        quit();
        backend.down();
    }

    void launchAs(const char* identity) {
        launch([identity](LoginSettings& s) { s.portalIdentity = identity; });
    }
    // A tap where the player sees the element `name`.
    void tap(const char* name) {
        for (UiCanvas* canvas : UiCanvas::canvasesInOrder())
            if (UiElement* element = canvas->find(name); element && element->activeInHierarchy())
                return canvas->click(element->rect().center());
        ADD_FAILURE() << "nothing to tap named " << name;
    }
    UiElement* startPanel(const char* name) { return testsupport::findOnAnyCanvas(name); }
    // The browser holds `text` as the copy under `key`, as an earlier visit left it.
    void keepInTheBrowser(const char* key, const std::string& text) {
        PreferencesStore earlier(dir.path());
        earlier.setString(key, text);
        ASSERT_TRUE(earlier.save());
    }
    // The same portal player, from another browser, saves `text` on the backend; their backend id.
    std::string saveFromAnotherBrowser(const std::string& text) {
        BackendClient other(std::make_unique<net::HttpTransport>(backend.url()));
        Answer<LoginResult> login;
        other.LoginWithKongregate({LoginSettings::defaultPortalTitleId, "31337", "hana-ticket", true},
                                  login.onResult(), login.onError());
        EXPECT_TRUE(settle(other));
        EXPECT_FALSE(login.failed) << login.error.report();
        Answer<UpdateUserDataResult> wrote;
        UpdateUserDataRequest request;
        request.Permission = UserDataPermission::Public;
        request.Data[DataManager::userDataKey] = text;
        other.UpdateUserData(request, wrote.onResult(), wrote.onError());
        EXPECT_TRUE(settle(other));
        EXPECT_FALSE(wrote.failed) << wrote.error.report();
        return login.result.PlayFabId;
    }
    std::string saveOnTheServer(const std::string& playFabId) {
        return userDataOnTheServer(playFabId, LoginSettings::defaultPortalTitleId)[DataManager::userDataKey].Value;
    }
    // Game seconds, one frame each, with the backend's answers in between.
    void play(int seconds) {
        for (int i = 0; i < seconds; ++i) frame(1.0f);
    }

    BackendThatComesAndGoes backend{dir.path()};
};

TEST_F(OnlinePortalTest, AGuestIsInvitedToLogInAndPlaysOnTheBrowsersCopyWithoutALogin) {
    LogCapture log;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        launchAs("0|Guest|");
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_TRUE(login().kongGuestPanel);
        EXPECT_TRUE(login().kongGuestPanel->activeSelf());
        EXPECT_EQ(activeScene(), "MainScene");  // until the guest chooses
        tap("playAsGuestButton");
        if (visit == 0) {
            ASSERT_TRUE(framesUntilScene("IntroScene"));  // a new player
            std::string whyNot;
            ASSERT_TRUE(data().loadSaveText(savePlayed(600, 4242), &whyNot)) << whyNot;
            scenes->loadScene("GameScene");
            frame();
            play(31);  // the autosave
            ASSERT_TRUE(settle());
        } else {
            ASSERT_TRUE(framesUntilScene("GameScene"));  // the guest's progress, from the browser
            frame();
            EXPECT_EQ(GameManager::Instance->statMoneySpent, 4242);
        }
    }
    EXPECT_TRUE(log.contains("playing as a portal guest"));
    EXPECT_TRUE(log.contains("saved data (local)"));
    EXPECT_FALSE(log.contains("successfully logged into playfab"));
    EXPECT_FALSE(log.contains("saved data (server)"));
    EXPECT_FALSE(login().isConnectedPlayfab);
    EXPECT_EQ(markIn(store->getString(kGuestCopy)), 4242);
    EXPECT_FALSE(store->hasKey(DataManager::userDataKey));

    // The guest logs in on the portal with an account that has no save yet: it takes the
    // guest's progress. An account with a save of its own keeps it.
    const std::string hanasOwn = savePlayed(50, 7);
    saveFromAnotherBrowser(hanasOwn);
    for (const char* identity : {"777|Mia|mia-ticket", kHana}) {
        SCOPED_TRACE(identity);
        launchAs(identity);
        ASSERT_TRUE(framesUntilScene("GameScene"));
        frame();
        EXPECT_EQ(GameManager::Instance->statMoneySpent, identity == kHana ? 7 : 4242);
        EXPECT_EQ(log.contains("the portal account has no save yet: it takes this browser's guest progress"), identity != kHana);
        log.clear();
    }
}

TEST_F(OnlinePortalTest, AStartWithoutTheBackendPlaysTheBrowsersCopyAndItsProgressReachesTheBackendLater) {
    launchAs(kHana);
    ASSERT_TRUE(framesUntilScene("IntroScene"));
    ASSERT_TRUE(settle());
    const std::string player = login().playFabID;
    std::string whyNot;
    ASSERT_TRUE(data().loadSaveText(savePlayed(1000, 1111), &whyNot)) << whyNot;
    scenes->loadScene("GameScene");
    frame();
    data().saveData(true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(markIn(saveOnTheServer(player)), 1111);

    backend.down();
    {
        // Another portal player has no copy in this browser: nothing to play.
        LogCapture log;
        launchAs("4242|Ken|ken-ticket");
        ASSERT_TRUE(framesUntil([&] { return log.contains("failed to login to playfab"); }));
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_TRUE(login().playfabPanel->activeSelf());
        EXPECT_EQ(activeScene(), "MainScene");
    }
    LogCapture log;
    launchAs(kHana);
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    EXPECT_TRUE(log.contains("the server cannot be reached: playing from the device copy"));
    EXPECT_FALSE(data().saveSourceMessage.empty());
    EXPECT_EQ(GameManager::Instance->statMoneySpent, 1111);
    GameManager::Instance->statMoneySpent = 2222;
    play(31);  // an autosave: on the device; its login finds no backend
    EXPECT_EQ(markIn(store->getString(kHanaCopy)), 2222);

    backend.up();
    play(31);  // the next autosave logs in, finds the backend's copy behind, and saves to it
    ASSERT_TRUE(framesUntil([&] { return log.contains("saved data (server)"); }));
    EXPECT_TRUE(log.contains("the server's copy is not ahead of the game in play: saving to it again"));
    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_EQ(markIn(saveOnTheServer(player)), 2222);
}

TEST_F(OnlinePortalTest, AtStartTheCopyWithMoreTimePlayedIsPlayed) {
    struct Case {
        const char* what;
        const char* browserKey;
        std::string browserCopy;
        std::string serverCopy;
        int markPlayed;
    };
    const Case cases[] = {
        {"the browser played further offline", kHanaCopy, savePlayed(2000, 1), savePlayed(1000, 2), 1},
        {"another browser played further", kHanaCopy, savePlayed(1000, 3), savePlayed(3000, 4), 4},
        {"as long in both: the backend's", kHanaCopy, savePlayed(1000, 5), savePlayed(1000, 6), 6},
        {"a damaged browser copy", kHanaCopy, "not a save", savePlayed(1000, 7), 7},
        {"another portal player's copy", "UserData:4242", savePlayed(5000, 8), savePlayed(1000, 9), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quit();
        std::filesystem::remove(dir / PreferencesStore::fileName);
        std::filesystem::remove(dir / PreferencesStore::previousFileName);
        const std::string player = saveFromAnotherBrowser(c.serverCopy);
        keepInTheBrowser(c.browserKey, c.browserCopy);
        LogCapture log;
        launchAs(kHana);
        ASSERT_TRUE(framesUntilScene("GameScene"));
        frame();
        EXPECT_EQ(GameManager::Instance->statMoneySpent, c.markPlayed);
        EXPECT_TRUE(log.contains("loaded data (server)"));
        // The copy played is the one the next save brings to the backend.
        data().saveData(true);
        ASSERT_TRUE(settle());
        EXPECT_EQ(markIn(saveOnTheServer(player)), c.markPlayed);
    }
}

TEST_F(OnlinePortalTest, ABackendCopyThatWentFurtherWhileTheGameWasOfflineIsNotWrittenOver) {
    keepInTheBrowser(kHanaCopy, savePlayed(1000, 1));
    backend.down();
    LogCapture log;
    launchAs(kHana);
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    ASSERT_EQ(GameManager::Instance->statMoneySpent, 1);

    // Meanwhile another browser plays on, online.
    backend.up();
    const std::string player = saveFromAnotherBrowser(savePlayed(5000, 5));
    play(31);  // the autosave logs in and reads the backend's copy
    ASSERT_TRUE(framesUntil([&] { return log.containsError("the server's copy has more time played"); }));
    EXPECT_TRUE(login().isConnectedPlayfab);
    EXPECT_FALSE(data().saveSourceMessage.empty());
    play(31);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(log.contains("saved data (server)"));
    EXPECT_EQ(markIn(saveOnTheServer(player)), 5);
    EXPECT_EQ(markIn(store->getString(kHanaCopy)), 1);  // this session's own copy stays in the browser

    // The next start plays the copy with more time played: the other browser's.
    launchAs(kHana);
    ASSERT_TRUE(framesUntilScene("GameScene"));
    frame();
    EXPECT_EQ(GameManager::Instance->statMoneySpent, 5);
}

}  // namespace
}  // namespace hr
