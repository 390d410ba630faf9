// The client and admin protocol against a real server process, once per storage engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <thread>

#include "server/ServerProcess.h"

namespace hr::server::test {
namespace {

using nlohmann::json;

// The parameter is the name of the storage engine. Each test works in its own title, on a default
// server started at first use or on servers it launches itself with special options.
class BackendTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "PostgreSQL") {
            const char* url = std::getenv("HR_TEST_POSTGRES_URL");
            // An empty variable counts as unset. Skipping in SetUp also keeps the test body from
            // running, so no server is started for a PostgreSQL run without a database.
            if (!url || !*url)
                GTEST_SKIP() << "HR_TEST_POSTGRES_URL is not set, so the PostgreSQL run is skipped "
                                "(scripts/with-postgres.sh starts a throwaway cluster and sets it)";
            postgresUrl_ = url;
        }
        // A fresh title for each test keeps its players, statistics and title data apart from
        // those of other tests, which matters on a PostgreSQL database that outlives a single
        // server process.
        title_ = uniqueTitle();
    }

    // Starts a further server and hands its ownership to the caller. On PostgreSQL it is given the
    // same database as the default server, which the tests with two servers depend on.
    std::unique_ptr<ServerProcess> launch(std::vector<std::string> titles,
                                          std::vector<std::string> extra = {}) {
        auto process = std::make_unique<ServerProcess>(std::move(titles), std::move(extra), postgresUrl_);
        process->start();
        return process;
    }

    // The default server starts on the first call, so a test that only uses its own launched
    // servers does not pay for it. Later calls return the same process.
    ServerProcess& server() {
        if (!server_) server_ = launch({title_});
        return *server_;
    }

    // Admin calls carry the secret key in a header and no session ticket. They go to the default
    // server only, which serves just this test's title.
    CallResult admin(const std::string& op, json body) {
        return server().call("/Admin/" + op, body, "", {{"X-SecretKey", ServerProcess::adminKey()}});
    }

    // Logs in by device and creates the account unless told otherwise. The same device id leads to
    // the same account within the title.
    CallResult login(const std::string& deviceId, bool create = true) {
        return server().call("/Client/LoginWithAndroidDeviceID",
                             {{"TitleId", title_}, {"AndroidDeviceId", deviceId}, {"CreateAccount", create}});
    }

    // Posts a single value and checks that it was accepted. The assertion ends only this helper
    // when it fails, so the calling test goes on with the failure recorded.
    void postStatistic(const std::string& ticket, const std::string& name, int value) {
        // The extra pair of braces makes Statistics an array with one object in it, rather than
        // the object itself.
        CallResult r = server().call("/Client/UpdatePlayerStatistics",
                                     {{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}}, ticket);
        ASSERT_EQ(r.http, 200) << r.error;
    }

    std::string postgresUrl_;
    std::string title_;
    std::unique_ptr<ServerProcess> server_;
};

// ---- Logins ----

TEST_P(BackendTest, DeviceLoginCreatesTheAccountOnceAndOnlyWhenAsked) {
    // Asked not to create, the server must refuse an unknown device and leave nothing behind: the
    // next login still reports a newly created account.
    EXPECT_EQ(login("device-a", false).errorCode, 1001);  // AccountNotFound

    CallResult first = login("device-a");
    ASSERT_EQ(first.http, 200);
    EXPECT_TRUE(first.data["NewlyCreated"].get<bool>());
    EXPECT_GE(first.data["SessionTicket"].get<std::string>().size(), 32u);  // at least 128 random bits

    // The account exists now, so the same request that failed before succeeds. It leads to the
    // same player but issues a new ticket for the new session.
    CallResult again = login("device-a", false);
    ASSERT_EQ(again.http, 200);
    EXPECT_FALSE(again.data["NewlyCreated"].get<bool>());
    EXPECT_EQ(again.data["PlayFabId"], first.data["PlayFabId"]);
    EXPECT_NE(again.data["SessionTicket"], first.data["SessionTicket"]);
}

TEST_P(BackendTest, PortalLoginKeepsTheFirstTicketOfEachPortalAccount) {
    // The portal id is fixed, so the calls differ only in the ticket they bring.
    auto portal = [&](const std::string& ticket) {
        return server().call("/Client/LoginWithKongregate", {{"TitleId", title_},
                                                             {"KongregateId", "424242"},
                                                             {"AuthTicket", ticket},
                                                             {"CreateAccount", true}});
    };
    CallResult first = portal("portal-ticket-1");
    ASSERT_EQ(first.http, 200);
    // The same ticket leads back to the same player, while another ticket for the same portal id
    // is refused, even though the request allows creating an account.
    EXPECT_EQ(portal("portal-ticket-1").data["PlayFabId"], first.data["PlayFabId"]);
    EXPECT_EQ(portal("someone-else").errorCode, 1176);  // InvalidKongregateToken
}

TEST_P(BackendTest, EmailLoginNeedsTheRightPassword) {
    // The address is added with capitals and used in lower case below, so logins must match it
    // without regard to case.
    CallResult added = admin("AddEmailLogin", {{"Email", "Dev@Example.com"}, {"Password", "correct horse"}});
    ASSERT_EQ(added.http, 200) << added.error;
    auto emailLogin = [&](const std::string& email, const std::string& password) {
        return server().call("/Client/LoginWithEmailAddress",
                             {{"TitleId", title_}, {"Email", email}, {"Password", password}});
    };
    CallResult ok = emailLogin("dev@example.com", "correct horse");
    ASSERT_EQ(ok.http, 200);
    EXPECT_EQ(ok.data["PlayFabId"], added.data["PlayFabId"]);
    EXPECT_EQ(emailLogin("dev@example.com", "wrong horse").errorCode, 1142);  // InvalidEmailOrPassword
    // An unknown address gets the same error as a wrong password, so the answer does not tell
    // whether the address has an account.
    EXPECT_EQ(emailLogin("nobody@example.com", "correct horse").errorCode, 1142);
}

TEST_P(BackendTest, LoginToATitleThisServerDoesNotServeIsRejected) {
    CallResult r =
        server().call("/Client/LoginWithAndroidDeviceID",
                      {{"TitleId", "NOTSERVED"}, {"AndroidDeviceId", "d"}, {"CreateAccount", true}});
    EXPECT_EQ(r.errorCode, 1004);  // InvalidTitleId
}

// ---- Session tickets ----

TEST_P(BackendTest, CallsWithoutAGoodTicketAreRejected) {
    const std::string otherTitle = uniqueTitle();
    // A server for two titles is needed to have a ticket that is genuine but belongs to the other
    // title.
    auto twoTitles = launch({title_, otherTitle});
    CallResult player =
        twoTitles->call("/Client/LoginWithAndroidDeviceID",
                        {{"TitleId", title_}, {"AndroidDeviceId", "d"}, {"CreateAccount", true}});
    const std::string ticket = player.data["SessionTicket"];
    // The title a call is meant for is named by the first part of the Host header. The last case
    // uses that header with the matching title, which shows that the ticket of the case before
    // fails for its title and not because a Host was sent. An errorCode of 0 stands for success.
    struct Case {
        const char* what;
        std::string ticket;
        net::HttpHeaders headers;
        int errorCode;
    } cases[] = {
        {"no ticket", "", {}, 1074},                         // NotAuthenticated
        {"unknown ticket", std::string(64, 'a'), {}, 1100},  // InvalidSessionTicket
        {"ticket of another title", ticket, {{"Host", otherTitle + ".backend.test"}}, 1100},
        {"good ticket, its own title", ticket, {{"Host", title_ + ".backend.test"}}, 0},
    };
    for (const auto& c : cases) {
        CallResult r = twoTitles->call("/Client/GetTime", json::object(), c.ticket, c.headers);
        EXPECT_EQ(r.errorCode, c.errorCode) << c.what;
    }

    // The lifetime is one second and the wait 2.1, so the ticket is over its time even if both
    // moments are rounded down to whole seconds. A shorter wait could make the test fail now and
    // then.
    auto shortSessions = launch({title_}, {"--session-lifetime", "1"});
    std::string expiring = shortSessions->newPlayer(title_, "d").first;
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    CallResult expired = shortSessions->call("/Client/GetTime", json::object(), expiring);
    EXPECT_EQ(expired.http, 401);
    // An expired ticket has a code of its own, different from the 1100 of an unknown one, so a
    // client can tell that it should log in again.
    EXPECT_EQ(expired.errorCode, 1328);  // AuthTokenExpired
}

// ---- Every operation ----

TEST_P(BackendTest, EveryClientOperationAnswersWithItsFields) {
    auto [ticket, playerId] = server().newPlayer(title_, "every-op");
    // These two keys are the whole title data of this fresh title, so the answers further down can
    // be compared in full.
    ASSERT_EQ(admin("SetTitleData", {{"Key", "TournamentType"}, {"Value", "2"}}).http, 200);
    ASSERT_EQ(admin("SetTitleData", {{"Key", "OnVersionNum"}, {"Value", "1"}}).http, 200);

    CallResult name =
        server().call("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "NewPlayer"}}, ticket);
    EXPECT_EQ(name.data["DisplayName"], "NewPlayer");

    CallResult saved = server().call(
        "/Client/UpdateUserData",
        {{"Data", {{"UserData", "c2F2ZQ=="}, {"HighestWave", "120"}}}, {"Permission", "Public"}}, ticket);
    // The first save of a new player gives version 1, and both keys of the call count as one save.
    EXPECT_EQ(saved.data["DataVersion"], 1);

    // The player reads the data by naming their own id. The value comes back exactly as sent, with
    // the permission of the call that wrote it.
    CallResult data = server().call("/Client/GetUserData", {{"PlayFabId", playerId}}, ticket);
    EXPECT_EQ(data.data["Data"]["UserData"]["Value"], "c2F2ZQ==");
    EXPECT_EQ(data.data["Data"]["UserData"]["Permission"], "Public");

    CallResult time = server().call("/Client/GetTime", json::object(), ticket);
    // The time must be UTC with exactly three digits of milliseconds, as in
    // 2027-01-03T15:00:00.000Z.
    EXPECT_TRUE(std::regex_match(time.data["Time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));

    CallResult all = server().call("/Client/GetTitleData", json::object(), ticket);
    EXPECT_EQ(all.data["Data"], (json{{"OnVersionNum", "1"}, {"TournamentType", "2"}}));
    CallResult some = server().call("/Client/GetTitleData", {{"Keys", {"TournamentType"}}}, ticket);
    // With Keys given, only the named entries come back; without it, the call above returns all of
    // them.
    EXPECT_EQ(some.data["Data"], (json{{"TournamentType", "2"}}));

    // No one has defined this statistic. The first value posted creates it, and its board starts
    // at version 0.
    postStatistic(ticket, "Tourn B3", 123);
    CallResult board =
        server().call("/Client/GetLeaderboard",
                      {{"StatisticName", "Tourn B3"}, {"StartPosition", 0}, {"MaxResultsCount", 29}}, ticket);
    EXPECT_EQ(board.data["Version"], 0);
    EXPECT_EQ(
        board.data["Leaderboard"],
        (json{{{"PlayFabId", playerId}, {"DisplayName", "NewPlayer"}, {"StatValue", 123}, {"Position", 0}}}));
    CallResult around = server().call("/Client/GetLeaderboardAroundPlayer",
                                      {{"StatisticName", "Tourn B3"}, {"MaxResultsCount", 9}}, ticket);
    // With a single player on the board the window of nine shrinks to one entry, the same one that
    // the plain leaderboard returns.
    EXPECT_EQ(around.data["Leaderboard"], board.data["Leaderboard"]);
}

TEST_P(BackendTest, MalformedRequestsAreAnsweredWithTheFieldsAtFault) {
    std::string ticket = server().newPlayer(title_, "bad-input").first;
    // Each case has one fault, and detailKey is the name under which the answer must report it.
    // For a list it is the path to the element, such as Statistics[0].Value. The two values
    // refused there are a number sent as text and 3000000000, which is over the 32-bit maximum of
    // 2147483647.
    struct Case {
        const char* path;
        // Sending strings unchanged lets the first cases hold text that is not JSON at all, and
        // JSON that is valid but an array instead of an object.
        json body;  // a string is sent as it is
        int errorCode;
        const char* detailKey;
    } cases[] = {
        {"/Client/GetTitleData", "{not json", 1000, "body"},
        {"/Client/GetTitleData", "[1, 2]", 1000, "body"},
        {"/Client/UpdateUserTitleDisplayName", json::object(), 1000, "DisplayName"},
        {"/Client/UpdateUserTitleDisplayName", {{"DisplayName", "ab"}}, 1000, "DisplayName"},
        {"/Client/UpdateUserTitleDisplayName", {{"DisplayName", 12345}}, 1000, "DisplayName"},
        {"/Client/UpdateUserData", {{"Data", {{"UserData", 5}}}}, 1000, "Data"},
        {"/Client/UpdateUserData", {{"Data", {{"A", "x"}}}, {"Permission", "Everyone"}}, 1000, "Permission"},
        {"/Client/UpdatePlayerStatistics", json::object(), 1000, "Statistics"},
        {"/Client/UpdatePlayerStatistics",
         {{"Statistics", {{{"StatisticName", "s"}, {"Value", "9"}}}}},
         1000,
         "Statistics[0].Value"},
        {"/Client/UpdatePlayerStatistics",
         {{"Statistics", {{{"StatisticName", "s"}, {"Value", 3000000000LL}}}}},
         1000,
         "Statistics[0].Value"},
        {"/Client/GetLeaderboard", {{"StatisticName", "s"}}, 1000, "StartPosition"},
        {"/Client/GetLeaderboard",
         {{"StatisticName", "s"}, {"StartPosition", 0}, {"MaxResultsCount", 101}},
         1000,
         "MaxResultsCount"},
        {"/Client/GetLeaderboardAroundPlayer", {{"MaxResultsCount", 9}}, 1000, "StatisticName"},
    };
    for (const auto& c : cases) {
        // The ticket is good in each case, so a refusal can only come from the body.
        CallResult r = server().call(c.path, c.body, ticket);
        EXPECT_EQ(r.http, 400) << c.path << " " << c.body;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.path << " " << c.body;
        EXPECT_TRUE(r.details.contains(c.detailKey)) << c.path << " " << c.body << " -> " << r.details;
    }
}

TEST_P(BackendTest, OversizedDataIsRefusedWithItsOwnError) {
    // The limits are lowered so that small requests can pass them one at a time: the body of over
    // 5000 bytes breaks the first, the value of 1001 only the second.
    auto small = launch({title_}, {"--max-body", "4096", "--max-value", "1000", "--max-user-data", "1500"});
    std::string ticket = small->newPlayer(title_, "big").first;
    json tooManyKeys;
    // Eleven keys, K0 to K10, are one more than a call may carry.
    for (int i = 0; i < 11; ++i) tooManyKeys["K" + std::to_string(i)] = "v";
    struct Case {
        const char* what;
        json body;
        int http;
        int errorCode;
    } cases[] = {
        {"body over --max-body",
         {{"Data", {{"UserData", std::string(5000, 'x')}}}},
         413,
         1068},  // BodyTooLarge
        {"value over --max-value", {{"Data", {{"UserData", std::string(1001, 'x')}}}}, 400, 1146},
        {"more than ten keys", {{"Data", tooManyKeys}}, 400, 1147},                   // TooManyKeys
        {"key over 64 bytes", {{"Data", {{std::string(65, 'k'), "v"}}}}, 400, 1145},  // KeyLengthExceeded
        {"fits", {{"Data", {{"A", std::string(900, 'x')}}}}, 200, 0},
        {"total over --max-user-data", {{"Data", {{"B", std::string(900, 'x')}}}}, 400, 1186},
        {"replacing a value counts only the new one", {{"Data", {{"A", std::string(950, 'y')}}}}, 200, 0},
    };
    // The order of the cases matters, because the last three build on each other. A takes 900
    // bytes of the 1500; B with 900 more would make about 1800 and is refused; A may then grow to
    // 950, since its old 900 no longer count. Counted together, old and new would be about 1850
    // and fail.
    for (const auto& c : cases) {
        CallResult r = small->call("/Client/UpdateUserData", c.body, ticket);
        EXPECT_EQ(r.http, c.http) << c.what;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.what;
    }
    // The refused writes left nothing behind.
    CallResult data = small->call("/Client/GetUserData", json::object(), ticket);
    // Only A is there, with its second value: neither the keys of the refused calls nor B were
    // stored.
    EXPECT_EQ(data.data["Data"].size(), 1u);
    EXPECT_EQ(data.data["Data"]["A"]["Value"], std::string(950, 'y'));
}

TEST_P(BackendTest, OtherPlayersSeeOnlyPublicDataOfTheSameTitle) {
    auto [owner, ownerId] = server().newPlayer(title_, "owner");
    std::string reader = server().newPlayer(title_, "reader").first;
    server().call("/Client/UpdateUserData",
                  {{"Data", {{"UserData", "public save"}}}, {"Permission", "Public"}}, owner);
    // No permission is given here, so the key must stay hidden from other players. The Public of
    // the call before applies to the key written by that call and not to later ones.
    server().call("/Client/UpdateUserData", {{"Data", {{"Secret", "mine"}}}}, owner);

    CallResult own = server().call("/Client/GetUserData", json::object(), owner);
    EXPECT_EQ(own.data["Data"].size(), 2u);
    // Two saves make version 2. The owner sees both keys, the reader below only the public one.
    EXPECT_EQ(own.data["DataVersion"], 2);
    CallResult seen = server().call("/Client/GetUserData", {{"PlayFabId", ownerId}}, reader);
    EXPECT_EQ(seen.data["Data"].size(), 1u);
    EXPECT_EQ(seen.data["Data"]["UserData"]["Value"], "public save");

    // Removing a key goes through the same call as saving. What remains is the hidden key, so the
    // reader gets an empty answer and not an error.
    server().call("/Client/UpdateUserData", {{"KeysToRemove", {"UserData"}}}, owner);
    EXPECT_TRUE(server().call("/Client/GetUserData", {{"PlayFabId", ownerId}}, reader).data["Data"].empty());

    const std::string otherTitle = uniqueTitle();
    auto shared = launch({title_, otherTitle});
    std::string stranger = shared->newPlayer(otherTitle, "stranger").first;
    // For a player of another title the owner does not exist: the answer is AccountNotFound, not
    // an empty set of data.
    EXPECT_EQ(shared->call("/Client/GetUserData", {{"PlayFabId", ownerId}}, stranger).errorCode, 1001);
}

// ---- Leaderboards ----

TEST_P(BackendTest, LeaderboardWindowsOfTheGame) {
    // 30 players, player i in place i (0-based).
    std::vector<std::string> tickets, ids;
    std::vector<CallRequest> logins;
    for (int i = 0; i < 30; ++i)
        logins.push_back(
            {"/Client/LoginWithAndroidDeviceID",
             {{"TitleId", title_}, {"AndroidDeviceId", "lb-" + std::to_string(i)}, {"CreateAccount", true}}});
    // The results are read in the order of the requests, so index i is the same player in tickets,
    // in ids and in the posts below.
    for (const auto& r : server().callAll(logins)) {
        tickets.push_back(r.data["SessionTicket"]);
        ids.push_back(r.data["PlayFabId"]);
    }
    std::vector<CallRequest> posts;
    // The values fall by 10 from 1000 for player 0 to 710 for player 29. They are all different,
    // so a player's place equals their index and no tie has to be settled.
    for (int i = 0; i < 30; ++i)
        posts.push_back({"/Client/UpdatePlayerStatistics",
                         {{"Statistics", {{{"StatisticName", "总波数"}, {"Value", 1000 - 10 * i}}}}},
                         tickets[i]});
    // A second board with only five players, holding 50 down to 46.
    for (int i = 0; i < 5; ++i)
        posts.push_back({"/Client/UpdatePlayerStatistics",
                         {{"Statistics", {{{"StatisticName", "Tourn B12"}, {"Value", 50 - i}}}}},
                         tickets[i]});
    // The values must be on the boards before any window is read, so a refused post ends the test
    // here.
    for (const auto& r : server().callAll(posts)) ASSERT_EQ(r.http, 200);
    // This player has an account but never posts a value, for the last check below.
    std::string absent = server().newPlayer(title_, "lb-absent").first;

    auto positions = [](const CallResult& r) {
        std::vector<int> out;
        for (const auto& e : r.data["Leaderboard"]) out.push_back(e["Position"]);
        return out;
    };
    // Both ends are included, so range(0, 28) holds 29 places.
    auto range = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    };
    auto top = [&](const std::string& name, int start, int count) {
        return server().call("/Client/GetLeaderboard",
                             {{"StatisticName", name}, {"StartPosition", start}, {"MaxResultsCount", count}},
                             tickets[0]);
    };
    auto around = [&](const std::string& ticket) {
        return server().call("/Client/GetLeaderboardAroundPlayer",
                             {{"StatisticName", "总波数"}, {"MaxResultsCount", 9}}, ticket);
    };

    EXPECT_EQ(positions(top("总波数", 0, 29)), range(0, 28));
    // Nine are asked for from place 25, but the board ends at place 29, so only five come back.
    EXPECT_EQ(positions(top("总波数", 25, 9)), range(25, 29));
    EXPECT_EQ(top("总波数", 0, 29).data["Leaderboard"][9]["PlayFabId"], ids[9]);
    // Fewer than 25 players: only they come back, and the continuation is empty.
    EXPECT_EQ(positions(top("Tourn B12", 0, 29)), range(0, 4));
    EXPECT_TRUE(top("Tourn B12", 25, 9).data["Leaderboard"].empty());
    // Around the 10th and the 27th: a window of 9 holding them.
    EXPECT_EQ(positions(around(tickets[9])), range(5, 13));
    // Centred on place 26 the window would be 22 to 30, but the last place is 29, so it slides
    // back to 21 to 29 and keeps its nine entries. Place 9 has room on both sides and gets four
    // neighbours each way, 5 to 13.
    EXPECT_EQ(positions(around(tickets[26])), range(21, 29));
    // Not on the board: after everyone, with 0.
    CallResult none = around(absent);
    // The board fills places 0 to 29, so this player is shown at place 30. The window of nine then
    // ends there and starts at 22.
    EXPECT_EQ(positions(none), range(22, 30));
    EXPECT_EQ(none.data["Leaderboard"].back()["StatValue"], 0);
}

TEST_P(BackendTest, EqualValuesRankByWhoReachedThemFirst) {
    std::string early = server().newPlayer(title_, "early").first;
    std::string late = server().newPlayer(title_, "late").first;
    // The late player is the first to post anything, but only a 10. Ranking by the first post
    // would put them ahead, while ranking by the moment the 40 was reached puts the early player
    // first.
    postStatistic(late, "最高波数", 10);
    postStatistic(early, "最高波数", 40);
    postStatistic(late, "最高波数", 40);
    postStatistic(early, "最高波数", 40);  // the same value again keeps its earlier place
    // MaxResultsCount is left out here and in the next call, so it must be optional.
    CallResult board =
        server().call("/Client/GetLeaderboard", {{"StatisticName", "最高波数"}, {"StartPosition", 0}}, early);
    CallResult earlyPlace =
        server().call("/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "最高波数"}}, early);
    ASSERT_EQ(board.data["Leaderboard"].size(), 2u);
    EXPECT_EQ(board.data["Leaderboard"][0]["PlayFabId"], earlyPlace.data["Leaderboard"][0]["PlayFabId"]);
    EXPECT_EQ(earlyPlace.data["Leaderboard"][0]["Position"], 0);
}

TEST_P(BackendTest, AggregationAndVersionResets) {
    ASSERT_EQ(
        admin("CreatePlayerStatisticDefinition", {{"StatisticName", "Best"}, {"AggregationMethod", "Max"}})
            .http,
        200);
    // The daily interval gives this statistic a scheduled reset, which is why its board is asked
    // for NextReset later on.
    ASSERT_EQ(
        admin("CreatePlayerStatisticDefinition",
              {{"StatisticName", "Total"}, {"AggregationMethod", "Sum"}, {"VersionChangeInterval", "Day"}})
            .http,
        200);
    // A second definition under the same name is refused with its own code, and so is a new
    // version for a statistic that does not exist. The first Best keeps its Max, as the values
    // below show.
    EXPECT_EQ(admin("CreatePlayerStatisticDefinition", {{"StatisticName", "Best"}}).errorCode, 1196);
    EXPECT_EQ(admin("IncrementPlayerStatisticVersion", {{"StatisticName", "Missing"}}).errorCode, 1195);

    std::string ticket = server().newPlayer(title_, "agg").first;
    // The same two values, 5 and then 3, go to three statistics, so the results differ only by
    // aggregation: the larger is 5, the sum 8, the latest 3.
    for (int value : {5, 3})
        for (const char* name : {"Best", "Total", "Plain"}) postStatistic(ticket, name, value);
    // Reads a board from its top. The fields in extra are merged into the request, which is how an
    // older version is asked for at the end.
    auto value = [&](const std::string& name, json extra = json::object()) {
        json body = {{"StatisticName", name}, {"StartPosition", 0}};
        body.update(extra);
        return server().call("/Client/GetLeaderboard", body, ticket);
    };
    EXPECT_EQ(value("Best").data["Leaderboard"][0]["StatValue"], 5);   // Max
    EXPECT_EQ(value("Total").data["Leaderboard"][0]["StatValue"], 8);  // Sum
    EXPECT_EQ(value("Plain").data["Leaderboard"][0]["StatValue"], 3);  // Last, created on first write
    EXPECT_TRUE(value("Total").data.contains("NextReset"));
    // Sums stay within the protocol's 32-bit range.
    for (const char* name : {"High", "Low"})
        ASSERT_EQ(admin("CreatePlayerStatisticDefinition", {{"StatisticName", name}, {"AggregationMethod", "Sum"}})
                      .http,
                  200);
    // The second step passes the range: 2147483000 + 1000 is 2147484000, which is 353 over the
    // maximum, so the sum must stop at 2147483647 instead of wrapping round to a negative number.
    // The low side mirrors this and stops at -2147483648.
    for (int step : {0, 1}) {
        postStatistic(ticket, "High", step == 0 ? 2147483000 : 1000);
        postStatistic(ticket, "Low", step == 0 ? -2147483000 : -1000);
    }
    EXPECT_EQ(value("High").data["Leaderboard"][0]["StatValue"], 2147483647);
    // The literal needs the LL suffix because 2147483648 does not fit an int before the minus sign
    // is applied.
    EXPECT_EQ(value("Low").data["Leaderboard"][0]["StatValue"], -2147483648LL);

    // The reset moves the statistic from version 0 to 1 and empties the current board. The next
    // post starts from nothing, so the sum is 2 and not 10, while the 8 stays readable under
    // version 0.
    CallResult reset = admin("IncrementPlayerStatisticVersion", {{"StatisticName", "Total"}});
    EXPECT_EQ(reset.data["StatisticVersion"]["Version"], 1);
    EXPECT_EQ(value("Total").data["Version"], 1);
    EXPECT_TRUE(value("Total").data["Leaderboard"].empty());
    postStatistic(ticket, "Total", 2);
    EXPECT_EQ(value("Total").data["Leaderboard"][0]["StatValue"], 2);
    EXPECT_EQ(value("Total", {{"Version", 0}}).data["Leaderboard"][0]["StatValue"], 8);  // last season kept
}

// A call of several statistics combines each value by its own statistic's aggregation, as a
// call of each alone would; one naming a statistic twice applies both values in order.
TEST_P(BackendTest, OneCallOfSeveralStatisticsCombinesEachByItsOwnAggregation) {
    for (auto [name, aggregation] : {std::pair{"Best", "Max"}, {"Total", "Sum"}, {"High", "Sum"}})
        ASSERT_EQ(admin("CreatePlayerStatisticDefinition", {{"StatisticName", name}, {"AggregationMethod", aggregation}})
                      .http,
                  200);
    const std::string ticket = server().newPlayer(title_, "many-at-once").first;
    // Sends the pairs as one call, in the order given and with repeated names kept. The list is
    // made an array explicitly and filled one object at a time.
    auto post = [&](std::vector<std::pair<std::string, int64_t>> values) {
        json list = json::array();
        for (const auto& [name, value] : values) list.push_back({{"StatisticName", name}, {"Value", value}});
        CallResult r = server().call("/Client/UpdatePlayerStatistics", {{"Statistics", list}}, ticket);
        ASSERT_EQ(r.http, 200) << r.error;
    };
    post({{"Best", 5}, {"Total", 5}, {"Plain", 5}, {"High", 2147483000}});
    post({{"Best", 3}, {"Total", 3}, {"Plain", 3}, {"High", 1000}});
    // Both values of a repeated name must count. Total goes from 5 + 3 = 8 to 10, where using only
    // one of them would give 9. Best keeps its 5 against the 4 and then rises to 7.
    post({{"Total", 1}, {"Total", 1}, {"Best", 4}, {"Best", 7}});
    struct Case {
        const char* name;
        int64_t stored;
    };
    // Plain was never defined and so keeps the latest value, 3. High passes the 32-bit maximum
    // with its second post and stays at the limit.
    for (const Case& c : {Case{"Best", 7}, Case{"Total", 10}, Case{"Plain", 3}, Case{"High", 2147483647}}) {
        CallResult board =
            server().call("/Client/GetLeaderboard", {{"StatisticName", c.name}, {"StartPosition", 0}}, ticket);
        // A player has one row on a board, however many values were posted for it. The size is
        // checked before the first row is read.
        ASSERT_EQ(board.data["Leaderboard"].size(), 1u) << c.name;
        EXPECT_EQ(board.data["Leaderboard"][0]["StatValue"], c.stored) << c.name;
    }
}

// ---- Admin, rate limit, bans ----

TEST_P(BackendTest, AdminCallsNeedTheServersSecretKey) {
    struct Case {
        const char* what;
        net::HttpHeaders headers;
        int errorCode;
    } cases[] = {
        {"no key", {}, 1074},
        {"wrong key", {{"X-SecretKey", "guess"}}, 1089},
        {"the key", {{"X-SecretKey", ServerProcess::adminKey()}}, 0},
    };
    for (const auto& c : cases) {
        // The call is made without the admin helper, since that would add the right key by itself.
        // A missing and a wrong key have different codes.
        CallResult r = server().call("/Admin/GetTitleData", json::object(), "", c.headers);
        EXPECT_EQ(r.errorCode, c.errorCode) << c.what;
    }
}

TEST_P(BackendTest, TheGiftAndTheEventKeysAreSetForTheGameThroughTheAdminApi) {
    auto [ticket, playerId] = server().newPlayer(title_, "giftee");
    EXPECT_EQ(server().call("/Admin/SetGift", {{"PlayFabId", playerId}, {"GiftDate", "2027-01-03"}}, "").errorCode,
              1074);  // the key is needed here as everywhere
    // The key is right from here on, and each refused call has one other fault: an unknown player,
    // a date that is not a day, and a tournament date with a time other than midnight.
    EXPECT_EQ(admin("SetGift", {{"PlayFabId", "NOSUCHPLAYER"}, {"GiftDate", "2027-01-03"}}).errorCode, 1001);
    EXPECT_EQ(admin("SetGift", {{"PlayFabId", playerId}, {"GiftDate", "soon"}}).http, 400);
    EXPECT_EQ(admin("SetEventKey", {{"Key", "TournamentDate"}, {"Value", "2027-01-03 10:00"}}).http, 400);
    // Only the gems and the double speed are given. The remaining amounts must be written as 0, so
    // that a gift is always stored as a complete set of keys.
    ASSERT_EQ(admin("SetGift", {{"PlayFabId", playerId}, {"GiftDate", "2027-01-03"}, {"Gems", 50}, {"DoubleSpeed", true}})
                  .http,
              200);
    ASSERT_EQ(admin("SetEventKey", {{"Key", "TournamentDate"}, {"Value", "2027-01-06"}}).http, 200);

    CallResult all = server().call("/Client/GetTitleData", json::object(), ticket);
    // Title data holds text only, so the number 50 becomes "50" and true becomes "1". Both dates
    // get the midnight added in the form with a space that the game reads.
    EXPECT_EQ(all.data["Data"], (json{{"GiftId", playerId},
                                      {"GiftDate", "2027-01-03 00:00:00"},
                                      {"GiftGold", "0"},
                                      {"GiftBps", "0"},
                                      {"GiftGems", "50"},
                                      {"GiftOrbs", "0"},
                                      {"GiftKeys", "0"},
                                      {"GiftSpeed", "1"},
                                      {"TournamentDate", "2027-01-06 00:00:00"}}));
}

TEST_P(BackendTest, APlayerCallingTooOftenGets429) {
    // The burst allows three calls, and the refill is so slow that none comes back while the test
    // runs. That makes the fourth call fail however slow the machine is.
    auto limited = launch({title_}, {"--rate-burst", "3", "--rate-limit", "0.001"});
    std::string ticket = limited->newPlayer(title_, "hasty").first;
    std::string calm = limited->newPlayer(title_, "calm").first;
    // All three calls of the burst are still there, so logging in beforehand has not used them up.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limited->call("/Client/GetTime", json::object(), ticket).http, 200);
    CallResult r = limited->call("/Client/GetTime", json::object(), ticket);
    EXPECT_EQ(r.http, 429);
    EXPECT_EQ(r.errorCode, 1199);  // APIClientRequestRateLimitExceeded
    // The other player calls after the first was refused and still gets through, because the limit
    // is counted for each player separately.
    EXPECT_EQ(limited->call("/Client/GetTime", json::object(), calm).http, 200);  // per player
}

TEST_P(BackendTest, ABannedPlayerCanNeitherLogInNorCall) {
    auto [ticket, playerId] = server().newPlayer(title_, "cheater");
    // A call first, so that the server has the session in hand when the ban comes.
    ASSERT_EQ(server().call("/Client/GetTime", json::object(), ticket).http, 200);
    ASSERT_EQ(admin("BanUsers", {{"Bans", {{{"PlayFabId", playerId}, {"Reason", "impossible wave"}}}}}).http,
              200);
    // The ban must stop both ways in: a new login, and the ticket issued before the ban, which is
    // otherwise still good.
    EXPECT_EQ(login("cheater").errorCode, 1002);  // AccountBanned
    EXPECT_EQ(server().call("/Client/GetTime", json::object(), ticket).errorCode, 1002);
    ASSERT_EQ(admin("RevokeAllBansForUser", {{"PlayFabId", playerId}}).http, 200);
    // With the ban lifted, the same device can log in to its account again.
    EXPECT_EQ(login("cheater").http, 200);
}

// Writes are committed together; one that fails after changing rows must be undone alone.
TEST_P(BackendTest, AWriteThatFailsHalfWayIsUndoneAndTheWritesBesideItCommit) {
    const std::string target = server().newPlayer(title_, "half-banned").second;
    const std::string saver = server().newPlayer(title_, "saver").first;
    std::vector<CallRequest> calls;
    // Each save writes a key of its own, K0 to K19, so a lost save shows up as a missing key at
    // the end.
    for (int i = 0; i < 20; ++i)
        calls.push_back({"/Client/UpdateUserData", {{"Data", {{"K" + std::to_string(i), "v"}}}}, saver, {}});
    // The first player is banned before the missing second one fails the call.
    calls.insert(calls.begin() + 10,
                 CallRequest{"/Admin/BanUsers",
                             {{"Bans", {{{"PlayFabId", target}}, {{"PlayFabId", "0000000000000000"}}}}},
                             "",
                             {{"X-SecretKey", ServerProcess::adminKey()}}});
    std::vector<CallResult> results = server().callAll(calls);
    // The ban was inserted after ten saves, so it has index 10 among the 21 results. It alone must
    // fail, with ten saves on either side succeeding.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].errorCode, i == 10 ? 1001 : 0) << "call " << i;  // AccountNotFound
    // A successful login shows that the first half of the failed call was undone and did not leave
    // the player banned.
    EXPECT_EQ(login("half-banned").http, 200);
    EXPECT_EQ(server().call("/Client/GetUserData", json::object(), saver).data["Data"].size(), 20u);
}

// Several server processes on one PostgreSQL: saves of the same player through two of them at
// once must all be kept, none written over by a save that read the data before it.
TEST_P(BackendTest, SavesThroughTwoServersAtOnceAreAllKept) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "only PostgreSQL is shared by several processes";
    auto other = launch({title_});
    const std::string ticket = server().newPlayer(title_, "two-servers").first;
    // The prefix keeps the keys of the two servers apart: A0 to A19 and B0 to B19. No save
    // replaces another's key, so all 40 must be there at the end.
    auto saves = [&ticket](const std::string& prefix) {
        std::vector<CallRequest> calls;
        for (int i = 0; i < 20; ++i)
            calls.push_back(
                {"/Client/UpdateUserData", {{"Data", {{prefix + std::to_string(i), "v"}}}}, ticket, {}});
        return calls;
    };
    std::vector<CallResult> fromOther;
    // The second server is fed from a thread while this one feeds the first. The default server is
    // already running by then, so its start on first use does not happen beside the thread. The
    // results of the thread may be read only after the join.
    std::thread second([&] { fromOther = other->callAll(saves("B")); });
    std::vector<CallResult> fromFirst = server().callAll(saves("A"));
    second.join();
    for (const auto& r : fromFirst) EXPECT_EQ(r.http, 200) << r.error;
    for (const auto& r : fromOther) EXPECT_EQ(r.http, 200) << r.error;

    CallResult data = server().call("/Client/GetUserData", json::object(), ticket);
    EXPECT_EQ(data.data["Data"].size(), 40u);
    // Each save must raise the version by exactly one. Two saves based on the same earlier state
    // would leave a lower version than 40 or drop a key.
    EXPECT_EQ(data.data["DataVersion"], 40);
}

// Each process remembers the data it saved last, to save again without reading it first: a save
// made through another process in between must still be read and kept.
TEST_P(BackendTest, SavesTakingTurnsThroughTwoServersKeepEachOthersKeys) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "only PostgreSQL is shared by several processes";
    auto other = launch({title_});
    const std::string ticket = server().newPlayer(title_, "taking-turns").first;
    // A save and the server it goes through. The pointer does not own the server; both servers
    // live until the turns are done.
    struct Turn {
        ServerProcess* through;
        json body;
    };
    // After the turns the data is a=1, then a=1 b=1, then a=2 b=1, then a=2, then a=2 c=1. If the
    // third turn were built on what the first server saved itself, b would be lost there.
    const std::vector<Turn> turns = {
        {&server(), {{"Data", {{"a", "1"}}}}},
        {other.get(), {{"Data", {{"b", "1"}}}}},
        {&server(), {{"Data", {{"a", "2"}}}}},  // this process's last save is stale now
        {&server(), {{"KeysToRemove", {"b"}}}},
        {other.get(), {{"Data", {{"c", "1"}}}}},
    };
    for (size_t i = 0; i < turns.size(); ++i) {
        CallResult r = turns[i].through->call("/Client/UpdateUserData", turns[i].body, ticket);
        ASSERT_EQ(r.http, 200) << "turn " << i << ": " << r.error;
        // The version must go up by one at each turn, whichever server takes it, so it runs from 1
        // to 5.
        EXPECT_EQ(r.data["DataVersion"], i + 1) << "turn " << i;
    }
    CallResult data = server().call("/Client/GetUserData", json::object(), ticket);
    EXPECT_EQ(data.data["DataVersion"], 5);
    ASSERT_EQ(data.data["Data"].size(), 2u);
    EXPECT_EQ(data.data["Data"]["a"]["Value"], "2");
    EXPECT_EQ(data.data["Data"]["c"]["Value"], "1");
}

// A process's own last save may be larger than what another process has left since: only the
// data as stored decides whether a save would pass --max-user-data.
TEST_P(BackendTest, TheDataLimitCountsTheDataAsStoredNotAsLastSavedHere) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "only PostgreSQL is shared by several processes";
    // One value of 900 fits the limit of 1500, two do not.
    const std::vector<std::string> limit = {"--max-user-data", "1500"};
    auto first = launch({title_}, limit);
    auto other = launch({title_}, limit);
    const std::string ticket = first->newPlayer(title_, "limit-turns").first;
    const std::string big(900, 'x');
    ASSERT_EQ(first->call("/Client/UpdateUserData", {{"Data", {{"A", big}}}}, ticket).http, 200);
    ASSERT_EQ(other->call("/Client/UpdateUserData", {{"KeysToRemove", {"A"}}}, ticket).http, 200);
    // The first server last saved A, and with B that would make about 1800 bytes. A has been
    // removed through the other server, so the stored data is empty and B fits.
    CallResult r = first->call("/Client/UpdateUserData", {{"Data", {{"B", big}}}}, ticket);
    EXPECT_EQ(r.http, 200) << r.error;
    // The removal counts as a save too, which makes this the third.
    EXPECT_EQ(r.data["DataVersion"], 3);
}

// The parameter is also the suffix of the test's name, as in
// BackendTest.EmailLoginNeedsTheRightPassword/SQLite, so it may hold only letters, digits and
// underscores. SetUp and the tests for two servers compare it with "PostgreSQL", so a new spelling
// must be changed there as well.
INSTANTIATE_TEST_SUITE_P(Storage, BackendTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace hr::server::test
