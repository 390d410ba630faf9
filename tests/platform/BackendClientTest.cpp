// The backend client: what each call sends, what it reads back, and when callbacks run.

#include "platform/backend/BackendClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackendFakeTransport.h"

namespace hr {
namespace {

using nlohmann::json;

class BackendClientTest : public ::testing::Test {
protected:
    BackendClientTest() {
        auto transport = std::make_unique<FakeBackendTransport>();
        fake = transport.get();
        client = std::make_unique<BackendClient>(std::move(transport));
    }

    // Logs in through the fake, so that later calls carry a ticket.
    void logIn(const std::string& ticket = "TICKET-1") {
        client->LoginWithAndroidDeviceID({"TITLE", "device-7", true}, {}, {});
        fake->answerData(fake->sent.size() - 1, {{"PlayFabId", "P1"}, {"SessionTicket", ticket}});
        client->poll();
    }

    FakeBackendTransport* fake = nullptr;
    std::unique_ptr<BackendClient> client;
};

TEST_F(BackendClientTest, EachCallPostsItsOperationWithThePlayFabFieldNames) {
    logIn();
    struct Case {
        std::function<void(BackendClient&)> call;
        const char* path;
        json body;
        bool signed_;
    };
    const Case cases[] = {
        {[](BackendClient& c) {
             c.LoginWithAndroidDeviceID({"T1", "android-1", true}, {}, {});
         },
         "/Client/LoginWithAndroidDeviceID",
         {{"TitleId", "T1"}, {"AndroidDeviceId", "android-1"}, {"CreateAccount", true}},
         false},
        {[](BackendClient& c) {
             c.LoginWithKongregate({"T2", "k-9", "auth", true}, {}, {});
         },
         "/Client/LoginWithKongregate",
         {{"TitleId", "T2"}, {"KongregateId", "k-9"}, {"AuthTicket", "auth"}, {"CreateAccount", true}},
         false},
        {[](BackendClient& c) {
             c.LoginWithEmailAddress({"T1", "a@b.c", "pw"}, {}, {});
         },
         "/Client/LoginWithEmailAddress",
         {{"TitleId", "T1"}, {"Email", "a@b.c"}, {"Password", "pw"}},
         false},
        {[](BackendClient& c) { c.UpdateUserTitleDisplayName({"玩家"}, {}, {}); },
         "/Client/UpdateUserTitleDisplayName",
         {{"DisplayName", "玩家"}},
         true},
        {[](BackendClient& c) {
             c.UpdateUserData({{{"UserData", "abc="}, {"AutoBanned", "False"}}, UserDataPermission::Public},
                              {}, {});
         },
         "/Client/UpdateUserData",
         {{"Data", {{"UserData", "abc="}, {"AutoBanned", "False"}}}, {"Permission", "Public"}},
         true},
        {[](BackendClient& c) {
             c.GetUserData({"P1", {}}, {}, {});
         },
         "/Client/GetUserData",
         {{"PlayFabId", "P1"}},
         true},
        {[](BackendClient& c) {
             c.GetUserData({"P1", {"UserData"}}, {}, {});
         },
         "/Client/GetUserData",
         {{"PlayFabId", "P1"}, {"Keys", {"UserData"}}},
         true},
        {[](BackendClient& c) { c.GetTime({}, {}, {}); }, "/Client/GetTime", json::object(), true},
        {[](BackendClient& c) { c.GetTitleData({}, {}, {}); }, "/Client/GetTitleData", json::object(), true},
        {[](BackendClient& c) {
             c.UpdatePlayerStatistics({{{"最高波数", 512}, {"Tourn B3", 0}}}, {}, {});
         },
         "/Client/UpdatePlayerStatistics",
         {{"Statistics",
           {{{"StatisticName", "最高波数"}, {"Value", 512}}, {{"StatisticName", "Tourn B3"}, {"Value", 0}}}}},
         true},
        {[](BackendClient& c) {
             c.GetLeaderboard({"总波数", 20, 10}, {}, {});
         },
         "/Client/GetLeaderboard",
         {{"StatisticName", "总波数"}, {"StartPosition", 20}, {"MaxResultsCount", 10}},
         true},
        {[](BackendClient& c) {
             c.GetLeaderboardAroundPlayer({"击杀敌人", 5}, {}, {});
         },
         "/Client/GetLeaderboardAroundPlayer",
         {{"StatisticName", "击杀敌人"}, {"MaxResultsCount", 5}},
         true},
    };
    for (const auto& c : cases) {
        size_t at = fake->sent.size();
        c.call(*client);
        ASSERT_EQ(fake->sent.size(), at + 1) << c.path;
        EXPECT_EQ(fake->request(at).path, c.path);
        EXPECT_EQ(fake->body(at), c.body) << c.path;
        EXPECT_EQ(fake->header(at, "Content-Type"), "application/json") << c.path;
        EXPECT_EQ(fake->header(at, "X-Authorization"), c.signed_ ? "TICKET-1" : "(none)") << c.path;
    }
}

TEST_F(BackendClientTest, ALoginKeepsItsTicketForLaterCalls) {
    std::optional<LoginResult> got;
    client->LoginWithEmailAddress({"T", "e@x.y", "pw"}, [&](const LoginResult& r) { got = r; }, {});
    fake->answerData(0, {{"PlayFabId", "ABC123"}, {"NewlyCreated", true}, {"SessionTicket", "S-42"}});
    EXPECT_FALSE(client->isLoggedIn());  // nothing happens before the poll
    client->poll();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->PlayFabId, "ABC123");
    EXPECT_TRUE(got->NewlyCreated);
    EXPECT_EQ(client->sessionTicket(), "S-42");

    client->GetTime({}, {}, {});
    EXPECT_EQ(fake->header(1, "X-Authorization"), "S-42");
}

// Answers every call with a login result: at once inside send, or from a thread of its own.
class LoginAnsweringTransport : public BackendTransport {
public:
    explicit LoginAnsweringTransport(bool fromThread) : fromThread_(fromThread) {}
    ~LoginAnsweringTransport() override {
        for (auto& t : threads_) t.join();
    }
    void send(BackendHttpRequest, AnswerHandler onAnswer) override {
        auto answer = [onAnswer = std::move(onAnswer)] {
            onAnswer({200, R"({"code":200,"status":"OK","data":{"PlayFabId":"P","SessionTicket":"S"}})", ""});
        };
        if (fromThread_)
            threads_.emplace_back(answer);
        else
            answer();
    }

private:
    bool fromThread_;
    std::vector<std::thread> threads_;
};

TEST(BackendCallbacks, RunOnlyFromPollOnTheGameThreadWhenEverTheTransportAnswers) {
    for (bool fromThread : {false, true}) {
        BackendClient client(std::make_unique<LoginAnsweringTransport>(fromThread));
        const auto gameThread = std::this_thread::get_id();
        std::vector<std::string> events;
        client.LoginWithAndroidDeviceID(
            {},
            [&](const LoginResult&) {
                events.push_back(std::this_thread::get_id() == gameThread ? "first" : "first, elsewhere");
                // A call made inside a callback is answered at a later poll, never within this one.
                client.LoginWithAndroidDeviceID({}, [&](const LoginResult&) { events.push_back("second"); },
                                                {});
            },
            {});
        EXPECT_TRUE(events.empty());
        while (events.empty()) client.poll();
        EXPECT_EQ(events, std::vector<std::string>{"first"});
        while (events.size() < 2) client.poll();
        EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    }
}

TEST_F(BackendClientTest, ReadsTheResultsCallersRelyOn) {
    logIn();
    std::optional<GetLeaderboardResult> board;
    std::optional<GetUserDataResult> user;
    std::optional<GetTitleDataResult> title;
    std::optional<GetTimeResult> time;
    client->GetLeaderboard({"最高波数", 0, 2}, [&](const auto& r) { board = r; }, {});
    client->GetUserData({"P1", {}}, [&](const auto& r) { user = r; }, {});
    client->GetTitleData({}, [&](const auto& r) { title = r; }, {});
    client->GetTime({}, [&](const auto& r) { time = r; }, {});
    fake->answerData(1, {{"Leaderboard",
                          {{{"Position", 0}, {"DisplayName", "甲"}, {"PlayFabId", "A"}, {"StatValue", 900}},
                           {{"Position", 1}, {"PlayFabId", "B"}, {"StatValue", 850}}}},
                         {"Version", 3}});
    fake->answerData(
        2, {{"Data", {{"UserData", {{"Value", "SAVE="}, {"Permission", "Public"}}}}}, {"DataVersion", 8}});
    fake->answerData(3, {{"Data", {{"TournamentDate", "2024-03-10"}, {"GiftGold", "5000"}}}});
    fake->answerData(4, {{"Time", "2024-03-10T08:15:30.123Z"}});
    client->poll();

    ASSERT_TRUE(board && user && title && time);
    ASSERT_EQ(board->Leaderboard.size(), 2u);
    EXPECT_EQ(board->Leaderboard[0].DisplayName, "甲");
    EXPECT_EQ(board->Leaderboard[1].DisplayName, "");
    EXPECT_EQ(board->Leaderboard[1].StatValue, 850);
    EXPECT_EQ(board->Version, 3);
    EXPECT_EQ(user->Data.at("UserData").Value, "SAVE=");
    EXPECT_EQ(user->Data.at("UserData").Permission, UserDataPermission::Public);
    EXPECT_EQ(title->Data.at("GiftGold"), "5000");
    EXPECT_EQ(time->Time, DateTime::fromCivil(2024, 3, 10, 8, 15, 30));
}

TEST_F(BackendClientTest, AFailureCarriesTheBackendsCodeNameAndMessage) {
    logIn();
    std::optional<BackendError> error;
    client->UpdateUserData({{{"UserData", "x"}}, UserDataPermission::Public}, {},
                           [&](const BackendError& e) { error = e; });
    fake->answer(1, 401,
                 R"({"code":401,"status":"Unauthorized","error":"InvalidSessionTicket","errorCode":1100,)"
                 R"("errorMessage":"Session ticket\nexpired","errorDetails":{"ticket":["unknown"]}})");
    client->poll();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Error, BackendError::InvalidSessionTicket);
    EXPECT_EQ(error->ErrorName, "InvalidSessionTicket");
    EXPECT_EQ(error->HttpCode, 401);
    EXPECT_EQ(
        error->report(),
        "UpdateUserData failed: InvalidSessionTicket (1100, HTTP 401 Unauthorized): Session ticket expired; "
        "ticket: unknown");
}

TEST_F(BackendClientTest, AnswersThatAreNotTheProtocolBecomeClientErrors) {
    logIn();
    struct Case {
        const char* what;
        int status;
        const char* body;
        int expected;
    };
    const Case cases[] = {
        {"no answer", 0, "", BackendError::ConnectionError},
        {"proxy error page", 502, "<html>Bad Gateway</html>", BackendError::ConnectionError},
        {"success that is not JSON", 200, "OK", BackendError::JsonParseError},
        {"failure without an error code", 400, R"({"code":400,"status":"BadRequest"})",
         BackendError::JsonParseError},
        {"a list where entries belong", 200, R"({"code":200,"data":{"Leaderboard":{"Position":0}}})",
         BackendError::JsonParseError},
        {"an entry of the wrong type", 200, R"({"code":200,"data":{"Leaderboard":[{"StatValue":"900"}]}})",
         BackendError::JsonParseError},
        {"a value beyond 32 bits", 200, R"({"code":200,"data":{"Leaderboard":[{"StatValue":4294967296}]}})",
         BackendError::JsonParseError},
    };
    for (const auto& c : cases) {
        std::optional<BackendError> error;
        bool succeeded = false;
        client->GetLeaderboard(
            {"s", 0, 10}, [&](const auto&) { succeeded = true; }, [&](const BackendError& e) { error = e; });
        fake->answer(fake->sent.size() - 1, c.status, c.body);
        client->poll();
        EXPECT_FALSE(succeeded) << c.what;
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->Error, c.expected) << c.what;
        EXPECT_FALSE(error->ErrorMessage.empty()) << c.what;
    }
}

TEST(BackendOffline, EveryCallFailsOnTheNextPollSayingThereIsNoBackend) {
    BackendClient client(std::make_unique<OfflineTransport>());
    std::vector<BackendError> errors;
    client.LoginWithAndroidDeviceID({"T", "d", true}, {},
                                    [&](const BackendError& e) { errors.push_back(e); });
    client.GetTime({}, {}, [&](const BackendError& e) { errors.push_back(e); });
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(client.callsInFlight(), 2);
    client.poll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Error, BackendError::ConnectionError);
    EXPECT_EQ(errors[0].ErrorMessage, OfflineTransport::reason);
    EXPECT_EQ(errors[1].Error, BackendError::NotAuthenticated);  // never logged in, so never sent
    EXPECT_EQ(client.callsInFlight(), 0);
}

}  // namespace
}  // namespace hr
