// The save manager inside a running game: the start scene with the login and save managers,
// the game scene with the game state and 51 heroes, a device store in a scratch folder and a
// backend that answers when the test says so.

#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/LoginManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "platform/BackendFakeTransport.h"
#include "platform/Log.h"
#include "platform/backend/BackendClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferencesStore.h"
#include "support/Files.h"

namespace hr {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;


// Runs the whole start-up per test. The scratch folder outlives quit() and launch(), so a relaunch
// inside a test finds what the previous run wrote to disk, while everything held in memory starts
// afresh.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { launch(); }
    void TearDown() override { quit(); }

    // Starts the game as a launch does: the store, the backend client, the start scene.
    void launch() {
        // Opened on the same folder at each launch, which is how a save passes from one run to the
        // next.
        store = std::make_unique<PreferencesStore>(folder);
        auto transport = std::make_unique<FakeBackendTransport>();
        // Taken before the client receives ownership. The pointer is valid only as long as that
        // client lives, and each launch replaces it.
        fake = transport.get();
        client = std::make_unique<BackendClient>(std::move(transport));
        scenes = std::make_unique<SceneManager>();
        scenes->registerScene("MainScene", [](Scene& s) {
            s.createObject("login")->addComponent<LoginManager>();
            s.createObject("data")->addComponent<DataManager>();
        });
        scenes->registerScene("IntroScene", [](Scene&) {});
        scenes->registerScene("GameScene", [](Scene& s) {
            buildGameScene(s);
            // Applying the record is the scene loader's work, done here by applyRecord.
            SceneLoadManager::Instance->gameIsLoaded = true;
        });
        scenes->loadScene("MainScene");
        // Both pointers belong to the current launch. Copies kept from before a relaunch would
        // point to destroyed managers.
        data = DataManager::Instance;
        login = LoginManager::Instance;
    }
    void quit() {
        // The scenes go first, so the managers in them are destroyed while the client and the
        // store still exist.
        scenes.reset();
        client.reset();
        store.reset();
    }
    void relaunch() {
        quit();
        launch();
    }

    void frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            // The step comes before the poll, so an answer queued during a frame is delivered at
            // the end of that same frame.
            scenes->step(deltaTime);
            client->poll();
        }
    }
    std::string activeScene() const { return scenes->activeScene()->name(); }
    // Runs frames until the first scene has been loaded; false if it never comes.
    bool framesUntilLoaded(const std::string& sceneName) {
        // Gives up after 20 frames, so a load that never finishes fails the test rather than
        // hanging it.
        for (int i = 0; i < 20 && activeScene() != sceneName; ++i) frames(1, 1.0f / 30);
        return activeScene() == sceneName;
    }

    void connect() {
        // Goes through a real login request, so the client holds the session ticket that later
        // requests carry in their header. No callbacks are passed, which is why the connected flag
        // is set by hand at the end.
        client->LoginWithAndroidDeviceID({"T", "device", true}, {}, {});
        // Answers the newest request, which is the login just sent. The client sees the answer
        // only at the poll that follows.
        fake->answerData(fake->sent.size() - 1, {{"PlayFabId", "P1"}, {"SessionTicket", "TICKET"}});
        client->poll();
        login->isConnectedPlayfab = true;
    }

    // The game scene with a player in the middle of the game, tutorial done.
    void playMidGame() {
        // The scene has to be loaded first, since the game state and the heroes filled in next
        // come with it.
        scenes->loadScene("GameScene");
        fillMidGame(*GameManager::Instance);
        for (int i = 0; i < DataManager::heroSlots; ++i) fillMidGame(*towers()[i], i);
        data->onTutNum = 99;
    }
    const std::vector<Tower*>& towers() const { return TowerManager::Instance->listTowers; }

    // What the scene loader does with the record when the game scene starts.
    void applyRecord() {
        // The game state goes first because the map number used on the next line is read from it.
        GameManager::Instance->loadData(data->GameManagerData);
        useMap(GameManager::Instance->onMapNum);
        for (int i = 0; i < DataManager::heroSlots; ++i) towers()[i]->loadData(data->towerData(i));
    }

    // Puts any text, valid or not, straight under the save key and writes it to disk, so that a
    // store opened by a relaunch can find it.
    void storeSaveText(const std::string& text) {
        store->setString("UserData", text);
        ASSERT_TRUE(store->save());
    }

    // Declared first, since folder is initialised from it and the store opens on that folder.
    testsupport::TempDir tempDir{"hr-save"};
    fs::path folder = tempDir.path();
    std::unique_ptr<PreferencesStore> store;
    FakeBackendTransport* fake = nullptr;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<SceneManager> scenes;
    DataManager* data = nullptr;
    LoginManager* login = nullptr;
};

TEST_F(DataManagerTest, ASaveComesBackFromTheDeviceStoreWithNonAsciiAsQuestionMarks) {
    playMidGame();
    // Each character outside ASCII becomes one question mark, whatever its length in bytes: two
    // Chinese characters, the ë and the emoji give four in all, and the plain letters and the
    // space stay.
    GameManager::Instance->playerName = "玩家Zoë 🐉";
    // The states are taken as text before the save, so the comparison after the relaunch covers
    // every field that saveData() writes.
    std::string gameStateBefore = GameManager::Instance->saveData();
    std::vector<std::string> heroesBefore;
    for (Tower* t : towers()) heroesBefore.push_back(t->saveData());
    data->saveData(true);

    relaunch();
    data->loadData();
    EXPECT_EQ(data->onTutNum, 99);
    ASSERT_TRUE(framesUntilLoaded("GameScene"));
    applyRecord();

    EXPECT_EQ(GameManager::Instance->playerName, "??Zo? ?");
    std::string expected = gameStateBefore;
    // Only the name is patched in the expected text. Any other difference in the game state fails
    // the comparison.
    expected.replace(expected.find("玩家Zoë 🐉"), std::string("玩家Zoë 🐉").size(), "??Zo? ?");
    EXPECT_EQ(GameManager::Instance->saveData(), expected);
    for (int i = 0; i < DataManager::heroSlots; ++i) EXPECT_EQ(towers()[i]->saveData(), heroesBefore[i]) << i;
    EXPECT_TRUE(data->unreadableSaveMessage.empty());
}

TEST_F(DataManagerTest, NothingIsWrittenAnywhereBeforeTheTutorialEnds) {
    connect();
    playMidGame();
    // One step short of the value at which the other tests save.
    data->onTutNum = 98;
    // Far beyond the 30 second limit, so the unforced save cannot be turned down merely for coming
    // too early.
    data->waitSaveTimer = 100;
    // The server-time check asks the backend during the tutorial as well; only saves are writes.
    auto savesSent = [&] {
        return std::count_if(fake->sent.begin(), fake->sent.end(),
                             [](const auto& s) { return s.request.path == "/Client/UpdateUserData"; });
    };
    const auto sentBefore = savesSent();
    LogCapture log;
    data->saveData(true);
    data->saveData(false);
    frames(70, 1.0f);  // the autosave comes due twice
    // Pushes out anything still pending, so a missing file means that nothing was saved and not
    // that the write was late.
    store->flush();
    EXPECT_EQ(savesSent(), sentBefore);
    EXPECT_FALSE(store->hasKey("UserData"));
    EXPECT_FALSE(fs::exists(folder / PreferencesStore::fileName));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataManagerTest, AnUnforcedSaveTenSecondsAfterTheLastIsDropped) {
    connect();
    playMidGame();
    // Just past the 30 second limit, so this first unforced save is accepted and restarts the
    // clock.
    data->waitSaveTimer = 31;
    data->saveData(false);
    ASSERT_TRUE(store->flush());
    const std::string onDisk = readFile(folder / PreferencesStore::fileName);
    // Makes sure the snapshot really holds the save, or the later comparison would prove nothing.
    ASSERT_NE(onDisk.find(store->getString("UserData")), std::string::npos);
    const size_t sent = fake->sent.size();

    // 100 frames of 0.1 s make 10 s, which leaves the 20.00 s named in the log line.
    frames(100, 0.1f);
    // Changes the state, so a save that slipped through would also change the file.
    GameManager::Instance->resGold += 1000;
    LogCapture log;
    data->saveData(false);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Info, "saving too often. waiting 20.00s."}}));
    store->flush();
    EXPECT_EQ(readFile(folder / PreferencesStore::fileName), onDisk);
    EXPECT_EQ(fake->sent.size(), sent);
}

TEST_F(DataManagerTest, TheSaveClockRunsOnlyInTheGameSceneAndSavesEveryThirtySeconds) {
    data->onTutNum = 99;
    frames(100, 1.0f);  // the start scene: no clock
    EXPECT_EQ(data->waitSaveTimer, 0.0f);
    // Still the starting value, so the login clock has not moved in the start scene either.
    EXPECT_EQ(data->lastReconnectAttempt, 30.0f);

    playMidGame();
    LogCapture log;
    // 59 * 0.5 = 29.5 s, one frame short of the save. The login clock goes from 30 to 59.5, and
    // since 0.5 is exact in binary the values can be compared for equality.
    frames(59, 0.5f);
    EXPECT_FALSE(store->hasKey("UserData"));
    EXPECT_EQ(data->lastReconnectAttempt, 59.5f);
    // The sixtieth frame reaches 30 s exactly, which is enough for the save to come due.
    frames(1, 0.5f);
    EXPECT_TRUE(store->hasKey("UserData"));
    // Offline: the save asks for a login, which restarts the login clock.
    EXPECT_TRUE(log.contains("connecting to server via desktop device id"));
    EXPECT_EQ(fake->request(fake->sent.size() - 1).path, "/Client/LoginWithAndroidDeviceID");
    EXPECT_EQ(data->lastReconnectAttempt, 0.0f);
    EXPECT_TRUE(log.contains("saved data (local)"));
    EXPECT_TRUE(log.contains("last save was 30.00s ago"));
    EXPECT_EQ(data->waitSaveTimer, 0.0f);
}

TEST_F(DataManagerTest, AConnectedSaveSendsTheSixUserDataKeys) {
    connect();
    playMidGame();
    LogCapture log;
    data->saveData(true);
    ASSERT_TRUE(store->hasKey("UserData"));  // the device copy never waits for the backend

    ASSERT_FALSE(fake->sent.empty());
    const size_t last = fake->sent.size() - 1;
    EXPECT_EQ(fake->request(last).path, "/Client/UpdateUserData");
    EXPECT_EQ(fake->header(last, "X-Authorization"), "TICKET");
    nlohmann::json body = fake->body(last);
    EXPECT_EQ(body["Permission"], "Public");
    // The backend gets the same text as the device store, and the figures beside it travel as
    // strings rather than numbers.
    EXPECT_EQ(body["Data"], (nlohmann::json{{"UserData", store->getString("UserData")},
                                            {"HighestWave", "512"},
                                            {"TimePlayed", "98765"},
                                            {"MoneySpent", "12"},
                                            {"Resources", "Gold: 1,234,567 // BPs: 2,000 // Gems: 35"},
                                            {"AutoBanned", "False"}}));

    // The server line is logged only once the backend has answered and the client has been polled.
    fake->answerData(last, {{"DataVersion", 4}});
    client->poll();
    EXPECT_TRUE(log.contains("saved data (server)"));
}

TEST_F(DataManagerTest, ABackendWriteRefusedForItsTicketDisconnectsAndLogsInAgain) {
    struct Case {
        int code;
        bool authentication;
    };
    // Every case is answered with HTTP status 401, so the code in the answer, and not the status,
    // must decide whether the login is dropped.
    const Case cases[] = {
        {1074, true}, {1100, true}, {1328, true}, {1000, false}, {BackendError::ConnectionError, false}};
    connect();
    playMidGame();
    for (const auto& c : cases) {
        // Set again for each case, because an authentication failure in the round before has
        // cleared it.
        login->isConnectedPlayfab = true;
        data->saveData(true);
        // Starts after the save, so that only lines caused by the refusal are captured.
        LogCapture log;
        // The save is the newest request at this point, even when the round before added a login
        // request of its own.
        fake->answerFailure(fake->sent.size() - 1, 401, c.code, "SomeError", "refused");
        client->poll();
        EXPECT_TRUE(log.containsError("failed save (server) / code = " + std::to_string(c.code))) << c.code;
        EXPECT_EQ(login->isConnectedPlayfab, !c.authentication) << c.code;
        EXPECT_EQ(log.contains("logging into playfab..."), c.authentication) << c.code;
    }
}

TEST_F(DataManagerTest, ARecordWithoutTower50DataLeavesThatHeroAtItsAuthoredValues) {
    std::string json = saveRecordJsonForTests();
    size_t at = json.find(",\"Tower50Data\":");
    ASSERT_NE(at, std::string::npos);
    // Cutting at the key also drops the object's closing brace, which is put back. This works only
    // while the key is the last one in the record.
    json = json.substr(0, at) + "}";  // the last key
    storeSaveText(encodeSaveText(json));

    relaunch();
    data->loadData();
    // A hero missing from the record reads as empty text, and loading that text must leave the
    // hero as it was built.
    EXPECT_TRUE(data->towerData(50).empty());
    ASSERT_TRUE(framesUntilLoaded("GameScene"));
    applyRecord();
    const Tower& authored = *towers()[50];
    EXPECT_EQ(authored.level, 1);
    EXPECT_EQ(authored.levelCost, 5);
    EXPECT_EQ(authored.baseDps, 8.0);
    EXPECT_EQ(authored.nextLevelMilestone, 25);
    // The neighbour proves that the rest of the record was applied: 40 + 49 * 7 = 383.
    EXPECT_EQ(towers()[49]->level, 40 + 49 * 7);
    EXPECT_EQ(GameManager::Instance->resGold, 1234567);
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsAsANewPlayer) {
    const std::string stream = compressLzf(saveRecordJsonForTests());
    // Cut before the Base64 step, so the text still decodes as Base64 and the damage shows only
    // when the LZF stream is unpacked. The assertion below confirms that this is the stage that
    // fails.
    const std::string truncated = encodeBase64(stream.substr(0, stream.size() / 2 + 1));
    ASSERT_EQ(decodeSaveText(truncated).error, SaveTextError::BadLzfStream);
    struct Case {
        const char* what;
        std::string text;
    };
    // One case for each layer that can fail, from the outer encoding through the record down to
    // the game state nested inside it as text.
    const Case cases[] = {
        {"bad Base64", "this is not a save!"},
        {"truncated LZF", truncated},
        {"corrupt LZF", encodeBase64(std::string("\x00{\x20\x05", 4))},
        {"bad JSON", encodeSaveText(R"({"onTutNum":99,"GameManagerData":)")},
        {"not a save record", encodeSaveText(R"({"highScore":12})")},
        {"damaged game state inside", encodeSaveText(R"({"onTutNum":99,"GameManagerData":"{\"resGold\":"})")},
        {"a field of the wrong type", encodeSaveText(R"({"onTutNum":"99"})")},
    };
    for (const auto& c : cases) {
        relaunch();
        // Clears what the previous case left, so that exactly one kept file can be expected below.
        for (const auto& kept : fs::directory_iterator(folder)) fs::remove(kept.path());
        storeSaveText(c.text);
        // The text was written by the running store. A second start makes the game meet it as a
        // player's launch would.
        relaunch();

        LogCapture log;
        data->loadData();
        EXPECT_EQ(data->onTutNum, 0) << c.what;
        EXPECT_TRUE(framesUntilLoaded("IntroScene")) << c.what;
        EXPECT_TRUE(log.containsError("could not read the save")) << c.what;
        EXPECT_FALSE(data->unreadableSaveMessage.empty()) << c.what;

        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("UserData.damaged-", 0) == 0)
                kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u) << c.what;
        // The kept copy must equal the stored text byte for byte, so that nothing of the player's
        // save is lost.
        EXPECT_EQ(readFile(kept[0]), c.text) << c.what;
        // A fresh store reads the folder again, so this checks the disk and not what the running
        // store has in memory.
        EXPECT_FALSE(PreferencesStore(folder).hasKey("UserData")) << c.what;
    }
}

TEST(DataManagerRecord, EveryTutorialStepASaveCanHoldReadsBack) {
    // The step is read back unchanged over the whole int range, negative values included, so
    // loading neither clamps nor rejects it.
    for (int step : {INT_MIN, -1, 0, 1, DataManager::tutorialFinished, INT_MAX}) {
        DataManager saved;
        saved.onTutNum = step;
        DataManager loaded;
        std::string whyNot;
        EXPECT_TRUE(loaded.loadSaveText(saved.saveText(), &whyNot)) << step << ": " << whyNot;
        EXPECT_EQ(loaded.onTutNum, step);
    }
}

TEST_F(DataManagerTest, TheFirstSceneFollowsTheTutorialStepAndTheBarFillsToOne) {
    const std::pair<int, const char*> cases[] = {{0, "IntroScene"}, {1, "GameScene"}, {99, "GameScene"}};
    for (const auto& [step, sceneName] : cases) {
        relaunch();
        // No save text is stored in this test, so loadData() leaves the step set here and picks
        // the scene from it.
        data->onTutNum = step;
        LogCapture log;
        data->loadData();
        EXPECT_TRUE(log.contains("loaded data (local)"));
        EXPECT_EQ(login->loadingProgress, 0.25f);
        EXPECT_EQ(login->loadingText, "正在加载游戏 ...");

        frames(1, 1.0f / 30);  // the load starts one frame later
        EXPECT_EQ(login->loadingProgress, 0.25f);
        float last = 0.25f;
        while (activeScene() == "MainScene") {
            frames(1, 1.0f / 30);
            EXPECT_GE(login->loadingProgress, last);
            last = login->loadingProgress;
            // Bounds the loop: if the scene never changed, the test would stop here instead of
            // running forever.
            ASSERT_LT(scenes->persistentScene().frameCount(), 50);
        }
        EXPECT_EQ(activeScene(), sceneName) << step;
        // The pointer can still be read after the start scene is gone, because the login manager
        // lives in the persistent scene.
        EXPECT_EQ(login->loadingProgress, 1.0f);
        EXPECT_EQ(login->loadingText, "开始载入 ...");
    }
}

TEST_F(DataManagerTest, ASecondSaveManagerDestroysItselfAndTheFirstSurvivesSceneChanges) {
    // Creates a second copy of both managers. Had either copy stayed, the object count below would
    // exceed three.
    scenes->loadScene("MainScene");  // the start scene again, with new copies of both managers
    scenes->loadScene("GameScene");
    EXPECT_EQ(DataManager::Instance, data);
    EXPECT_EQ(LoginManager::Instance, login);
    // With the host's receiver, which the game scene brings along.
    EXPECT_EQ(scenes->persistentScene().objectCount(), 3u);
    EXPECT_NE(scenes->persistentScene().find("ReciveAndroidMsgUtil"), nullptr);
    // The objects were created as "data" and "login", so finding them under these names shows that
    // the managers rename their own objects.
    EXPECT_EQ(scenes->persistentScene().find("Data Manager"), data->gameObject);
    EXPECT_EQ(scenes->persistentScene().find("Login Manager"), login->gameObject);
    EXPECT_EQ(data->lastReconnectAttempt, 30.0f);
}

}  // namespace
}  // namespace hr
