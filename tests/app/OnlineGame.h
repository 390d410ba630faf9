#pragma once
// The game from launch against a real backend: the device store in a scratch folder, the backend
// chosen at start as the game chooses it (by default its own, on a loopback port with a SQLite
// file in that folder), and the start scene with the login and save managers and the start screen.
//
// Backend answers come from another thread, so waits poll the client until the answer is in, with
// a generous bound on the wall clock; game time only moves when a test steps it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/OnlineSetup.h"
#include "core/Content.h"
#include "core/DataManager.h"
#include "core/GameScene.h"
#include "core/LoginManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "core/StartSceneManager.h"
#include "platform/backend/BackendClient.h"
#include "platform/net/HttpTransport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"
#include "support/BackendAnswer.h"
#include "support/Files.h"

namespace hr {

class OnlineGameTest : public ::testing::Test {
protected:
    static constexpr auto kPatience = std::chrono::seconds(20);

    void SetUp() override {
        // What the machine running the tests has set must not change what they log in with.
        for (const char* variable : {kDeviceTitleIdVariable, kPortalTitleIdVariable, kTestEmailVariable,
                                     kTestPasswordVariable, kPortalIdentityVariable})
            ::unsetenv(variable);
    }
    void TearDown() override { quit(); }

    // Starts the game as a launch does. `settings` adjusts what the data folder and the
    // environment gave.
    void launch(std::function<void(LoginSettings&)> settings = {}) {
        quit();
        store = std::make_unique<PreferencesStore>(dir.path());
        online = std::make_unique<OnlineSetup>(options);
        LoginSettings login = online->loginSettings();
        if (settings) settings(login);
        scenes = std::make_unique<SceneManager>();
        scenes->registerScene("MainScene", [login](Scene& s) {
            s.createObject("Login Manager")->addComponent<LoginManager>()->settings = login;
            s.createObject("Data Manager")->addComponent<DataManager>();
            GameObject* screen = s.createObject("Start Screen");
            auto* canvas = screen->addComponent<UiCanvas>();
            screen->addComponent<StartSceneManager>()->bindScreen(
                canvas->addScreen(loadUiLayoutFile(contentDir() / "ui" / StartSceneManager::layoutFile)),
                canvas->handlers);
        });
        scenes->registerScene("IntroScene", [](Scene&) {});
        scenes->registerScene("GameScene", [](Scene& s) { buildGameScene(s); });
        scenes->loadScene("MainScene");
    }
    void quit() {
        scenes.reset();
        online.reset();
        store.reset();
    }

    // A player who has played before: the save text in the device store.
    void keepReturningPlayersSave() {
        PreferencesStore earlier(dir.path());
        earlier.setString(DataManager::userDataKey, encodeSaveText(saveRecordJsonForTests()));
        ASSERT_TRUE(earlier.save());
    }

    // One frame of `deltaTime` game seconds, then the backend's answers.
    void frame(float deltaTime = 0.0f) {
        scenes->step(deltaTime);
        online->client().poll();
    }
    // Frames (of no game time, so that no game clock moves) until `done`; false if it never is.
    bool framesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool framesUntilScene(const std::string& name) {
        return framesUntil([&] { return activeScene() == name; });
    }
    // Every call sent has been answered and its callback has run; no frame is stepped.
    bool settle(BackendClient& client) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (client.callsInFlight() > 0) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool settle() { return settle(online->client()); }

    // The user data of `playFabId` as the backend holds it, read the way the web-portal build reads
    // a save: a portal login, then the player's data by id (the save is public, so that the game's
    // other builds can read it).
    std::map<std::string, UserDataRecord> userDataOnTheServer(
        const std::string& playFabId, const std::string& titleId = LoginSettings::defaultDeviceTitleId) {
        BackendClient reader(std::make_unique<net::HttpTransport>(online->baseUrl()));
        reader.LoginWithKongregate({titleId, "424242", "reader-ticket", true}, {}, {});
        Answer<GetUserDataResult> read;
        GetUserDataRequest request;
        request.PlayFabId = playFabId;
        EXPECT_TRUE(settle(reader));
        reader.GetUserData(request, read.onResult(), read.onError());
        EXPECT_TRUE(settle(reader));
        EXPECT_FALSE(read.failed) << read.error.report();
        return read.result.Data;
    }

    // The logged-in player's name as everyone sees it on a leaderboard.
    std::string displayNameOnTheServer() {
        BackendClient& client = online->client();
        client.UpdatePlayerStatistics({{{"最高波数", 1}}}, {}, {});
        EXPECT_TRUE(settle());  // calls may be answered in any order
        Answer<GetLeaderboardResult> board;
        client.GetLeaderboard({"最高波数", 0, 10}, board.onResult(), board.onError());
        EXPECT_TRUE(settle());
        for (const auto& entry : board.result.Leaderboard)
            if (entry.PlayFabId == login().playFabID) return entry.DisplayName;
        return "(not on the board)";
    }

    std::string activeScene() const { return scenes->activeScene()->name(); }
    LoginManager& login() const { return *LoginManager::Instance; }
    DataManager& data() const { return *DataManager::Instance; }

    testsupport::TempDir dir{"hr-online"};
    OnlineOptions options{dir.path()};
    std::unique_ptr<PreferencesStore> store;
    std::unique_ptr<OnlineSetup> online;
    std::unique_ptr<SceneManager> scenes;
};

}  // namespace hr
