// The game from launch to play, through the scenes the windowed game registers: the start scene
// with its loading bar, the intro of a new player with its timeline and buttons, the game scene
// of a returning player, the first autosave, the quit hook; and what the player is told of the
// data folder under faults: a save that cannot be read, a damaged or huge store, a full disk, a
// device id that cannot be kept, a second game on the same folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/IntroSceneManager.h"
#include "core/LoginManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "core/SceneLoadManager.h"
#include "core/StartSceneManager.h"
#include "core/Tower.h"
#include "platform/Application.h"
#include "support/RecordingHost.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/DeviceId.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/RecordingAudio.h"
#include "support/Files.h"
#include "ui/DataFolderNotice.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

using testsupport::filesNamed;

// Runs the registered scenes on a fresh temporary folder per test, with a recording host in place
// of the real one. A test first puts into the folder what an earlier session left, then calls
// launch(), then steps time by hand with frames() or framesUntil(), so nothing depends on the wall
// clock. Results are read from the managers' instances, from the messages the host heard, and from
// the folder through stores opened anew. Scenes have to be gone before the folder is removed or
// another launch() begins.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/hr-start-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        folder = pattern;
        // The message is recorded before the hook runs, so a hook already finds it in
        // hostMessages. The hook is looked up at each message, which lets a test set it in the
        // middle of a run. The text is copied because a string_view does not own it.
        host.onMessage = [this](std::string_view message) {
            hostMessages.emplace_back(message);
            if (onHostMessage) onHostMessage(message);
        };
    }
    void TearDown() override {
        // Scenes go first, while the folder and the host they were launched with still exist. Left
        // to the destructor, they would outlive the host, which is declared after them and so
        // destroyed before them.
        scenes.reset();
        fs::remove_all(folder);
    }

    // What an earlier session left in the device store.
    void storeSaveText(const std::string& text) {
        // This store lives only until the end of the function, so the game launched afterwards
        // opens the file by itself. A failed assertion here leaves this helper, not the calling
        // test.
        PreferencesStore store(folder);
        store.setString(DataManager::userDataKey, text);
        ASSERT_TRUE(store.save());
    }

    void launch() {
        // The new manager is built before the assignment destroys the old one. A test that
        // launches twice therefore calls scenes.reset() in between, or two sets of scenes would
        // overlap.
        scenes = std::make_unique<SceneManager>();
        registerGameScenes(*scenes, {folder, true});
        scenes->loadScene(kStartScene);
    }

    void frames(int count, float deltaTime = 1.0f / 30) {
        for (int i = 0; i < count; ++i) scenes->step(deltaTime);
    }
    std::string activeScene() const { return scenes->activeScene()->name(); }

    // Frames until `sceneName` is the active scene; the loading bar's value and text after each.
    struct BarFrame {
        float value;
        std::string text;
    };
    // Gives up after 60 frames, two seconds of game time, and reports the wrong scene without
    // stopping the test. The last entry is read after the switch, so it holds the bar's final
    // state and LoginManager has to outlive the start scene. If the scene is already active, the
    // result is empty.
    std::vector<BarFrame> framesUntil(const std::string& sceneName) {
        std::vector<BarFrame> bar;
        for (int i = 0; i < 60 && activeScene() != sceneName; ++i) {
            frames(1);
            bar.push_back({LoginManager::Instance->loadingProgress, LoginManager::Instance->loadingText});
            // The start screen shows the bar as the login and save managers move it.
            if (activeScene() == kStartScene) {
                EXPECT_EQ(StartSceneManager::Instance->loadingSlider->value, bar.back().value);
                EXPECT_EQ(StartSceneManager::Instance->loadingText->text, bar.back().text);
            }
        }
        EXPECT_EQ(activeScene(), sceneName);
        return bar;
    }

    // A tap on `element` where the player sees it.
    void tap(UiElement* element) {
        ASSERT_TRUE(element && element->activeInHierarchy());
        UiCanvas* canvas = nullptr;
        // The loop does not stop at a match, so the last canvas in order that contains the element
        // is used. The click is passed on as a point, the centre of the element, and not as the
        // element itself.
        for (UiCanvas* c : UiCanvas::canvasesInOrder())
            if (c->root().contains(element)) canvas = c;
        ASSERT_TRUE(canvas);
        canvas->click(element->rect().center());
    }

    bool hostHeard(const std::string& message) const {
        // Compares whole messages, so a part of a message does not count as heard.
        return std::find(hostMessages.begin(), hostMessages.end(), message) != hostMessages.end();
    }

    // The game state inside the save text on disk.
    nlohmann::json savedGameStateOnDisk() const {
        // Opens a second store on the folder, so the answer comes from the file and not from the
        // running game's memory. The save is unpacked in two steps: the save text into a separate
        // DataManager, then its GameManagerData, which is JSON text in its own right. An empty
        // state becomes {}, so value("resGold", 0) gives 0 instead of a parse error.
        DataManager record;
        std::string whyNot;
        EXPECT_TRUE(
            record.loadSaveText(PreferencesStore(folder).getString(DataManager::userDataKey), &whyNot))
            << whyNot;
        return nlohmann::json::parse(record.GameManagerData.empty() ? "{}" : record.GameManagerData);
    }

    fs::path folder;
    std::unique_ptr<SceneManager> scenes;
    testsupport::RecordingHost host;
    std::vector<std::string> hostMessages;
    std::function<void(std::string_view)> onHostMessage;
};

TEST_F(StartUpTest, ANewPlayerGetsTheIntroAndAReturningOneTheGameAfterTheLoadingBarFills) {
    struct Case {
        const char* who;
        bool saved;
        const char* firstScene;
    };
    // The order matters, because both cases share one folder: the new player has to come before
    // the save is stored, or the first case would find it too.
    for (const Case& c :
         {Case{"new player", false, "IntroScene"}, Case{"returning player", true, "GameScene"}}) {
        SCOPED_TRACE(c.who);
        if (c.saved) storeSaveText(encodeSaveText(saveRecordJsonForTests()));
        // Emptied for each case, as the check on the first message below would otherwise see the
        // previous launch's.
        hostMessages.clear();
        LogCapture log;
        launch();
        const std::vector<BarFrame> bar = framesUntil(c.firstScene);

        EXPECT_FALSE(log.contains("logging into playfab..."));  // offline: no login, the device's save
        EXPECT_TRUE(log.contains("loaded data (local)"));
        // The bar starts when the login's answer has come: frames before that show none.
        auto loading =
            std::find_if(bar.begin(), bar.end(), [](const BarFrame& f) { return !f.text.empty(); });
        ASSERT_NE(loading, bar.end());
        EXPECT_EQ(loading->text, "正在加载游戏 ...");
        // The bar may stand still between frames but not fall back. Starting at 1 keeps bar[i - 1]
        // in range.
        for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i].value, bar[i - 1].value);
        EXPECT_EQ(bar.back().value, 1.0f);
        EXPECT_EQ(bar.back().text, "开始载入 ...");
        ASSERT_FALSE(hostMessages.empty());
        EXPECT_EQ(hostMessages.front(), "LoadMainScene");
        EXPECT_TRUE(hostHeard(std::string("Load") + c.firstScene));
        scenes.reset();
    }
}

TEST_F(StartUpTest, AReturningPlayersGameSceneAppliesTheSaveBeforeItsFirstFrame) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    launch();
    framesUntil("GameScene");
    // The frame that switches scenes does not apply the save. That happens in the next step, which
    // is why one more frame is run before the game's state is read.
    EXPECT_FALSE(SceneLoadManager::Instance->gameIsLoaded);
    frames(1);
    EXPECT_TRUE(SceneLoadManager::Instance->gameIsLoaded);
    const GameManager& g = *GameManager::Instance;
    EXPECT_EQ(g.onMapNum, 2);
    EXPECT_EQ(g.onWaveNum, 487);
    EXPECT_EQ(g.resGold, 1234567);
    const TowerManager& tm = *TowerManager::Instance;
    // The save stands on map 2, so the list in use has to be the temple's. Lists count from 0 and
    // slots from 1: index 3 is slot 4.
    EXPECT_EQ(tm.listTowerPlacements, tm.listPlacementsTemple);
    EXPECT_EQ(tm.listPlacementsTemple[3]->thisTower.get(), tm.listTowers[3]);  // hero 3 stood on slot 4
    EXPECT_EQ(DataManager::Instance->onTutNum, 99);
}

TEST_F(StartUpTest, TheIntroTellsItsStoryOnItsTimelineThenLoadsTheGameForTheTutorial) {
    launch();
    framesUntil("IntroScene");
    IntroSceneManager& intro = *IntroSceneManager::Instance;
    EXPECT_TRUE(hostHeard("LoadIntroScene"));
    struct Step {
        float time;
        // A pointer to the flag, not its value, so that the loop below can read the same flag
        // before and after its moment.
        bool IntroSceneManager::*done;
        std::function<void()> check;
    };
    const Step steps[] = {
        {1, &IntroSceneManager::showedText1, [&] { EXPECT_EQ(intro.stateOf(intro.texts[0]), "Fade In"); }},
        {10.5f, &IntroSceneManager::openedDoors,
         [&] { EXPECT_EQ(intro.stateOf(intro.doors), "Intro Doors"); }},
        {24, &IntroSceneManager::loadedHeroesMap,
         [&] {
             EXPECT_FALSE(intro.enemiesMap->activeSelf());
             EXPECT_TRUE(intro.heroesMap->activeSelf());
             EXPECT_EQ(intro.stateOf(intro.cameraView), "Heroes");
         }},
        {32, &IntroSceneManager::didGladiator1Anim,
         [&] { EXPECT_EQ(intro.stateOf(intro.gladiator), "Attack"); }},
        {37, &IntroSceneManager::didGladiator2Anim,
         [&] { EXPECT_EQ(intro.stateOf(intro.gladiator), "Victory"); }},
        {42, &IntroSceneManager::fadeInBg3,
         [&] {
             // The fade changes the image's alpha while it runs, so alpha is set to 1 before
             // comparing and only the colour itself counts.
             EXPECT_EQ(intro.fadeImage->color.withAlpha(1), Color::white());
             EXPECT_EQ(intro.stateOf(intro.fadeImage), "Fade In");
         }},
        {45, &IntroSceneManager::showLoadScreen,
         [&] {
             EXPECT_FALSE(intro.skipButton->activeSelf());
             EXPECT_FALSE(intro.soundButton->activeSelf());
             EXPECT_TRUE(intro.loadingPanel->activeSelf());
         }},
        {47, &IntroSceneManager::loadedScene, [] {}},
    };
    for (const Step& step : steps) {
        while (intro.timer < step.time - 0.25f) frames(1, 0.25f);
        EXPECT_FALSE(intro.*step.done) << step.time;
        frames(1, 0.5f);
        EXPECT_TRUE(intro.*step.done) << step.time;
        step.check();
    }

    // The bar fills from 0 (the scene switches on the frame it reaches 1).
    float lastBar = 0;
    // The intro's widgets are read only while its scene is active, at the start of each round. The
    // last value seen thus belongs to the frame before the switch, which is why the check after
    // the loop asks for more than 0.99 and not for 1.
    while (activeScene() == "IntroScene") {
        EXPECT_GE(intro.loadingSlider->value, lastBar);
        lastBar = intro.loadingSlider->value;
        EXPECT_EQ(intro.loadingText->text, "正在加载游戏 ...");
        frames(1);
    }
    EXPECT_GT(lastBar, 0.99f);
    EXPECT_EQ(activeScene(), "GameScene");
    frames(1);
    // The tutorial starts at step 1; nothing is saved before it ends.
    EXPECT_EQ(DataManager::Instance->onTutNum, 1);
    // Without the flush a save still waiting to be written would go unnoticed, and the missing key
    // would prove nothing.
    ASSERT_TRUE(PreferencesStore::Instance->flush());
    EXPECT_FALSE(PreferencesStore(folder).hasKey(DataManager::userDataKey));
    for (int flag : {GameManager::Instance->hasV2, GameManager::Instance->hasV9}) EXPECT_EQ(flag, 1);
}

TEST_F(StartUpTest, SkipEndsTheIntroAtOnceAndTheSoundButtonMutesItsMusic) {
    // Created before the launch so that it hears the intro's song start; the list of songs is
    // compared whole.
    RecordingAudio audio;
    launch();
    framesUntil("IntroScene");
    IntroSceneManager& intro = *IntroSceneManager::Instance;
    frames(60);
    ASSERT_TRUE(intro.musicPlaying);
    EXPECT_EQ(audio.songs, std::vector<std::string>{IntroSceneManager::introMusic});
    EXPECT_EQ(audio.musicVolume, 1.0f);

    tap(intro.soundButton);
    EXPECT_FALSE(intro.soundStatus);
    EXPECT_EQ(intro.musicVolume, 0.0f);
    EXPECT_EQ(intro.soundButton->sprite, IntroSceneManager::soundOffSprite);
    EXPECT_FALSE(hostHeard("ClickclickedSoundButton"));  // turning it off reports nothing
    EXPECT_EQ(audio.musicVolume, 0.0f);
    tap(intro.soundButton);
    EXPECT_EQ(intro.musicVolume, 1.0f);
    EXPECT_EQ(audio.musicVolume, 1.0f);
    EXPECT_EQ(intro.soundButton->sprite, IntroSceneManager::soundOnSprite);
    EXPECT_TRUE(hostHeard("ClickclickedSoundButton"));

    tap(intro.skipButton);
    EXPECT_TRUE(intro.skipIntro);
    // Skipping sets the same flag that the timeline reaches at 47 seconds, so the loading starts
    // with the tap itself.
    EXPECT_TRUE(intro.loadedScene);
    EXPECT_FALSE(intro.skipButton->activeSelf());
    EXPECT_FALSE(intro.fadeImage->activeSelf());
    EXPECT_TRUE(intro.loadingPanel->activeSelf());
    EXPECT_TRUE(hostHeard("ClickclickedSkipButton"));
    // After a skip the timer stands still. If it ran on, the remaining steps, such as the doors at
    // 10.5, would still play behind the loading panel.
    const float skippedAt = intro.timer;
    frames(1);
    EXPECT_EQ(intro.timer, skippedAt);
    EXPECT_FALSE(intro.openedDoors);
    framesUntil("GameScene");
    frames(1);
    // The intro's tune ends with its scene; the game's playlist takes over.
    ASSERT_EQ(audio.songs.size(), 2u);
    EXPECT_NE(audio.songs[1], IntroSceneManager::introMusic);
    EXPECT_TRUE(audio.musicPlaying);
}

TEST_F(StartUpTest, TheFirstAutosaveComesThirtySecondsAfterTheGameSceneIsReady) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    launch();
    framesUntil("GameScene");
    LogCapture log;
    // This frame's own half second does not count. The 59 that follow make 29.5 s, still too
    // early, and the next one makes exactly 30. Half seconds add up without rounding in binary, so
    // the limit is met on that very frame.
    frames(1, 0.5f);  // the save is applied: the clock starts
    frames(59, 0.5f);
    EXPECT_FALSE(log.contains("saved data (local)"));
    frames(1, 0.5f);
    EXPECT_TRUE(log.contains("saved data (local)"));
    EXPECT_TRUE(log.contains("last save was 30.00s ago"));
}

TEST_F(StartUpTest, QuittingSavesToDiskAtOnceAndOnlyThenTellsTheHost) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    launch();
    framesUntil("GameScene");
    frames(30);  // one second in: far from the next autosave
    GameManager::Instance->resGold = 777;
    // Read inside the hook, at the moment the host is told, because a look at the disk after
    // quitGame() could not show which came first. The 0 would remain if the message did not come.
    int goldOnDiskAtExit = 0;
    onHostMessage = [&](std::string_view message) {
        if (message == "ExitGame") goldOnDiskAtExit = savedGameStateOnDisk().value("resGold", 0);
    };
    quitGame();
    EXPECT_EQ(hostMessages.back(), "ExitGame");
    EXPECT_EQ(goldOnDiskAtExit, 777);
}

TEST_F(StartUpTest, AnUnreadableSaveIsShownOverTheIntroUntilThePlayerDismissesIt) {
    // The store file itself is well formed here and only the value in it cannot be decoded. That
    // is why the copy is named after UserData and not after prefs.json, as it is when the whole
    // file is damaged.
    storeSaveText("this is not a save!");
    launch();
    framesUntil("IntroScene");
    frames(1);
    DataFolderNotice* notice = DataFolderNotice::Instance;
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->noticePanel->activeInHierarchy());
    EXPECT_NE(notice->noticeText->text.find("存档已损坏"), std::string::npos);
    // It says where the unreadable save was kept, and that copy holds it.
    const std::vector<fs::path> kept = filesNamed(folder, "UserData.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(notice->noticeText->text.find(kept[0].filename().string()), std::string::npos);
    EXPECT_EQ(testsupport::readFile(kept[0]), "this is not a save!");

    tap(notice->noticePanel->find("dataFolderNoticeOkButton"));
    // One more frame gives the notice the chance to come back. It stays away because dismissing it
    // also cleared the message it was showing.
    frames(1);
    EXPECT_FALSE(notice->noticePanel->activeSelf());
    EXPECT_TRUE(DataManager::Instance->unreadableSaveMessage.empty());
    EXPECT_EQ(activeScene(), "IntroScene");
}

// ---- The data folder under faults: what the player is told ----

TEST_F(StartUpTest, AStoreThatStartsEmptyFromADamagedFileSaysWhereTheFileWasKept) {
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const fs::path current = folder / PreferencesStore::fileName;
    const Case cases[] = {
        {"damaged", [&] { testsupport::writeFile(current, "{\"UserData\": \"cut sh"); }},
        // Far larger than any save: refused unread (a sparse file, so the test writes nothing).
        {"huge",
         [&] {
             testsupport::writeFile(current, "{");
             // 300u << 20 is 314,572,800 bytes, 300 MiB. Growing the file this way sets its length
             // without writing the data.
             fs::resize_file(current, 300u << 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder. A copy kept by the case before would make the
        // count of kept files 2 and could be mistaken for this one's.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.damage();
        launch();
        framesUntil("IntroScene");  // a new player
        frames(1);
        DataFolderNotice& notice = *DataFolderNotice::Instance;
        ASSERT_TRUE(notice.noticePanel->activeInHierarchy());
        EXPECT_NE(notice.noticeText->text.find("存档文件已损坏"), std::string::npos);
        const std::vector<fs::path> kept = filesNamed(folder, "prefs.json.damaged-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(notice.noticeText->text.find(kept[0].filename().string()), std::string::npos);
        tap(notice.noticePanel->find("dataFolderNoticeOkButton"));
        EXPECT_FALSE(notice.noticePanel->activeSelf());
        scenes.reset();
    }
}

TEST_F(StartUpTest, SavesTheDiskRefusesAreToldAndTriedAgainUntilOneSucceeds) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    launch();
    framesUntil("GameScene");
    frames(1);
    DataFolderNotice& notice = *DataFolderNotice::Instance;
    EXPECT_FALSE(notice.noticePanel->activeSelf());
    EXPECT_FALSE(notice.notSavingSign->activeSelf());

    // The next write goes into a full device.
    const fs::path temporary = folder / PreferencesStore::temporaryFileName;
    // The store writes to the temporary name first, so a link there sends that write to /dev/full,
    // a Linux device on which writing fails with "no space left". The real store file is not
    // touched.
    fs::create_symlink("/dev/full", temporary);
    // 61 frames of half a second are 30.5 s, just past the autosave interval. The flush settles
    // the write before anything is checked, and the last frame lets the notice react to its
    // outcome.
    auto nextAutosave = [&] {
        frames(61, 0.5f);
        PreferencesStore::Instance->flush();
        frames(1);
    };
    GameManager::Instance->resGold = 4321;
    nextAutosave();
    ASSERT_TRUE(notice.noticePanel->activeInHierarchy());
    EXPECT_NE(notice.noticeText->text.find("进度没有保存：磁盘已满"), std::string::npos);
    EXPECT_TRUE(notice.notSavingSign->activeInHierarchy());
    tap(notice.noticePanel->find("dataFolderNoticeOkButton"));
    EXPECT_FALSE(notice.noticePanel->activeSelf());
    EXPECT_TRUE(notice.notSavingSign->activeInHierarchy());  // until a save gets through
    EXPECT_NE(savedGameStateOnDisk().value("resGold", 0), 4321);

    // The device has room again: the next autosave gets through, and the sign goes.
    ASSERT_FALSE(fs::exists(fs::symlink_status(temporary)));
    nextAutosave();
    EXPECT_FALSE(notice.notSavingSign->activeSelf());
    EXPECT_FALSE(notice.noticePanel->activeSelf());  // nothing more to tell
    EXPECT_EQ(savedGameStateOnDisk().value("resGold", 0), 4321);
}

TEST_F(StartUpTest, ADeviceIdThatCannotBeKeptIsToldAndKeptAtALaterSave) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    // Where the id is written first, something that is not a file stands.
    const fs::path blocked = folder / (std::string(kDeviceIdFileName) + ".tmp");
    // The child makes the directory non-empty, so it can neither be opened as a file nor be
    // cleared away by a plain remove.
    fs::create_directories(blocked / "in-the-way");
    launch();
    framesUntil("GameScene");
    frames(1);
    DataFolderNotice& notice = *DataFolderNotice::Instance;
    ASSERT_TRUE(notice.noticePanel->activeInHierarchy());
    EXPECT_NE(notice.noticeText->text.find("下次启动时将以新玩家身份登录服务器"), std::string::npos);
    EXPECT_FALSE(notice.notSavingSign->activeSelf());  // the save itself is fine
    EXPECT_FALSE(fs::exists(folder / kDeviceIdFileName));

    fs::remove_all(blocked);
    frames(61, 0.5f);  // the next autosave
    // Only the first 32 characters are judged as the id, so whatever may follow them in the file
    // does not matter.
    EXPECT_TRUE(isWellFormedDeviceId(testsupport::readFile(folder / kDeviceIdFileName).substr(0, 32)));
}

TEST_F(StartUpTest, ASecondGameOnTheSameFolderSaysSoTouchesNothingAndQuits) {
    storeSaveText(encodeSaveText(saveRecordJsonForTests()));
    const std::string savedBefore = testsupport::readFile(folder / PreferencesStore::fileName);
    // The first game: another process that holds the folder until told to end.
    int ready[2], end[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child takes the lock, answers y or n, and blocks in read() until the parent writes.
    // _exit ends it without running destructors or the rest of the copied test program, so the
    // lock goes when the process does.
    if (first == 0) {
        DataFolderLock lock(folder);
        char byte = lock.state() == DataFolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(end[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has answered, so the launch below cannot get to the folder first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');

    // The quit request is shared by the whole process. It is cleared here and again after the
    // check, so that no other test sees it.
    Application::clearQuitRequest();
    launch();
    frames(30);
    EXPECT_EQ(activeScene(), kStartScene);
    EXPECT_EQ(PreferencesStore::Instance, nullptr);
    EXPECT_EQ(LoginManager::Instance, nullptr);
    EXPECT_EQ(DataManager::Instance, nullptr);
    DataFolderNotice& notice = *DataFolderNotice::Instance;
    ASSERT_TRUE(notice.noticePanel->activeInHierarchy());
    EXPECT_NE(notice.noticeText->text.find("另一个正在运行的游戏正在使用这个数据文件夹：\n" + folder.string()),
              std::string::npos);
    EXPECT_EQ(notice.noticeOkText->text, "退出");
    tap(notice.noticePanel->find("dataFolderNoticeOkButton"));
    EXPECT_TRUE(Application::quitRequested());
    // Quitting has to work although no store or manager was created, and it must not write either:
    // the file is compared byte for byte afterwards.
    quitGame();
    scenes.reset();
    Application::clearQuitRequest();
    EXPECT_EQ(testsupport::readFile(folder / PreferencesStore::fileName), savedBefore);
    EXPECT_FALSE(fs::exists(folder / "backend.sqlite"));

    // Once the first game has ended, the folder is this one's.
    (void)!::write(end[1], &byte, 1);
    int status = 0;
    // Waits for the child's end before launching, since the lock may still be held until then.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    launch();
    framesUntil("GameScene");
    EXPECT_FALSE(DataFolderNotice::Instance->noticePanel->activeSelf());
    for (int fd : {ready[0], ready[1], end[0], end[1]}) ::close(fd);
}

}  // namespace
}  // namespace hr
