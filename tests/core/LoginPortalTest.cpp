// The web-portal build at start, with a backend that answers when the test says so: its save is
// read from the backend; a read that fails shows the connection panel and a later login tries
// again; once the save is read, another login before the game scene loads nothing.

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/LoginManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "platform/BackendFakeTransport.h"
#include "platform/Log.h"
#include "platform/backend/BackendClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiWidgets.h"

namespace hr {
namespace {

TEST(LoginPortalTest, AnUnreadableBackendShowsTheConnectionPanelAndALaterLoginReadsTheSaveOnce) {
    const std::string identity = "31337|Portal Hero|portal-ticket";
    auto owned = std::make_unique<FakeBackendTransport>();
    FakeBackendTransport& backend = *owned;
    BackendClient client(std::move(owned));
    SceneManager scenes;
    scenes.registerScene("MainScene", [&](Scene& s) {
        s.createObject("Login Manager")->addComponent<LoginManager>()->settings.portalIdentity = identity;
        s.createObject("Data Manager")->addComponent<DataManager>();
    });
    scenes.registerScene("GameScene", [](Scene&) {});
    scenes.loadScene("MainScene");
    LoginManager& login = *LoginManager::Instance;
    UiPanel startScreen;
    login.playfabPanel = &startScreen.add<UiPanel>("playfabPanel");
    login.playfabPanel->setActive(false);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scenes.step(1.0f / 30);
            client.poll();
        }
    };
    // The portal's login answers; the read of the save is the call after it.
    auto loggedIn = [&] {
        backend.answerData(backend.sent.size() - 1, {{"PlayFabId", "P1"}, {"SessionTicket", "T1"}});
        client.poll();
    };

    LogCapture log;
    login.loginToPlayFab();
    ASSERT_EQ(backend.sent.size(), 1u);
    EXPECT_EQ(backend.request(0).path, "/Client/LoginWithKongregate");
    EXPECT_EQ(backend.body(0), (nlohmann::json{{"TitleId", LoginSettings::defaultPortalTitleId},
                                               {"KongregateId", "31337"},
                                               {"AuthTicket", "portal-ticket"},
                                               {"CreateAccount", true}}));
    loggedIn();
    ASSERT_EQ(backend.sent.size(), 2u);
    EXPECT_EQ(backend.request(1).path, "/Client/GetUserData");
    EXPECT_EQ(backend.body(1)["PlayFabId"], "P1");
    backend.answerFailure(1, 503, 1123, "ServiceUnavailable", "try later");
    frames(10);
    EXPECT_TRUE(log.containsError("failed load (server)"));
    EXPECT_TRUE(login.playfabPanel->activeSelf());
    EXPECT_EQ(scenes.activeScene()->name(), "MainScene");

    login.OnKongregateAPILoaded(identity);  // the page hands the identity over again
    loggedIn();
    ASSERT_EQ(backend.sent.size(), 4u);
    backend.answerData(3, {{"Data", {{"UserData", {{"Value", encodeSaveText(saveRecordJsonForTests())}}}}}});
    client.poll();
    EXPECT_TRUE(log.contains("loaded data (server)"));
    EXPECT_EQ(DataManager::Instance->onTutNum, 99);

    // While the game scene loads, the identity comes once more: nothing is read or loaded again.
    ASSERT_EQ(scenes.activeScene()->name(), "MainScene");
    login.OnKongregateAPILoaded(identity);
    loggedIn();
    EXPECT_EQ(backend.sent.size(), 5u);
    frames(10);
    EXPECT_EQ(scenes.activeScene()->name(), "GameScene");
    EXPECT_FALSE(log.contains("loaded data (local)"));
}

}  // namespace
}  // namespace hr
