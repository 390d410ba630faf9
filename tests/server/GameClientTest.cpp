// The game's own backend client, over the network transport, against a real server process:
// the calls the game makes in the order it makes them, so that a field the two sides name
// differently shows up here.
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/BackendClient.h"
#include "platform/net/HttpTransport.h"
#include "server/ServerProcess.h"
#include "support/BackendAnswer.h"

namespace hr::server::test {
namespace {

// Polls until every call of `client` has answered.
void settle(BackendClient& client) {
    while (client.callsInFlight() > 0) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(GameClientTest, LogsInSavesAndAnotherLoginReadsTheSaveBack) {
    const std::string title = uniqueTitle();
    ServerProcess server({title}, {}, "");
    server.start();
    BackendClient device(std::make_unique<net::HttpTransport>(server.baseUrl()));

    Answer<LoginResult> login;
    device.LoginWithAndroidDeviceID({title, "desktop-device", true}, login.onResult(), login.onError());
    settle(device);
    ASSERT_FALSE(login.failed) << login.error.report();
    EXPECT_TRUE(login.result.NewlyCreated);

    Answer<UpdateUserTitleDisplayNameResult> named;
    device.UpdateUserTitleDisplayName({"NewPlayer"}, named.onResult(), named.onError());
    Answer<UpdateUserDataResult> saved;
    UpdateUserDataRequest save;
    save.Data = {{"UserData", "c2F2ZSB0ZXh0"},
                 {"HighestWave", "120"},
                 {"TimePlayed", "3600"},
                 {"MoneySpent", "0"},
                 {"Resources", "Gold: 1,000 // BPs: 5 // Gems: 0"},
                 {"AutoBanned", "False"}};
    save.Permission = UserDataPermission::Public;  // as the game saves, so that its other builds can read it
    device.UpdateUserData(save, saved.onResult(), saved.onError());
    Answer<UpdatePlayerStatisticsResult> posted;
    device.UpdatePlayerStatistics({{{"最高波数", 120}, {"Tourn B3", 0}}}, posted.onResult(),
                                  posted.onError());
    Answer<GetTimeResult> time;
    device.GetTime({}, time.onResult(), time.onError());
    Answer<GetTitleDataResult> titleData;
    device.GetTitleData({}, titleData.onResult(), titleData.onError());
    settle(device);
    for (const BackendError* e : {&named.error, &saved.error, &posted.error, &time.error, &titleData.error})
        EXPECT_EQ(e->Error, 0) << e->report();
    EXPECT_EQ(saved.result.DataVersion, 1);

    // The web-portal build reads the save of a player by id.
    BackendClient portal(std::make_unique<net::HttpTransport>(server.baseUrl()));
    Answer<LoginResult> portalLogin;
    portal.LoginWithKongregate({title, "31337", "portal-ticket", true}, portalLogin.onResult(),
                               portalLogin.onError());
    settle(portal);
    ASSERT_FALSE(portalLogin.failed) << portalLogin.error.report();
    Answer<GetUserDataResult> read;
    GetUserDataRequest readRequest;
    readRequest.PlayFabId = login.result.PlayFabId;
    portal.GetUserData(readRequest, read.onResult(), read.onError());
    Answer<GetLeaderboardResult> board;
    portal.GetLeaderboard({"最高波数", 0, 29}, board.onResult(), board.onError());
    settle(portal);
    ASSERT_FALSE(read.failed) << read.error.report();
    EXPECT_EQ(read.result.Data["UserData"].Value, "c2F2ZSB0ZXh0");
    ASSERT_FALSE(board.failed) << board.error.report();
    ASSERT_EQ(board.result.Leaderboard.size(), 1u);
    EXPECT_EQ(board.result.Leaderboard[0].PlayFabId, login.result.PlayFabId);
    EXPECT_EQ(board.result.Leaderboard[0].DisplayName, "NewPlayer");
    EXPECT_EQ(board.result.Leaderboard[0].StatValue, 120);
    EXPECT_EQ(board.result.Leaderboard[0].Position, 0);

    // A ticket the server does not know is the error code the game tests.
    portal.forgetSession();
    Answer<GetTimeResult> signedOut;
    portal.GetTime({}, signedOut.onResult(), signedOut.onError());
    settle(portal);
    EXPECT_EQ(signedOut.error.Error, BackendError::NotAuthenticated);
}

}  // namespace
}  // namespace hr::server::test
