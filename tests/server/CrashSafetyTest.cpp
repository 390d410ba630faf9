// Stopping the server in the middle of a stream of saves: by kill -9 (a crash) and by SIGTERM
// (a graceful shutdown), on SQLite and on PostgreSQL. Afterwards every save the server
// acknowledged must be there, and an SQLite file must check clean.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <thread>

#include "platform/net/HttpClient.h"
#include "server/ServerProcess.h"

namespace hr::server::test {
namespace {

constexpr int kPlayers = 16;
constexpr int kAcknowledgedBeforeStop = 1500;

enum class StopBy { Kill9, Sigterm };

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

struct Stop {
    StopBy by;
    bool postgres;
};

class CrashSafetyTest : public ::testing::TestWithParam<Stop> {};

TEST_P(CrashSafetyTest, EveryAcknowledgedSaveSurvivesTheStop) {
    std::string postgresUrl;
    if (GetParam().postgres) {
        const char* url = std::getenv("HR_TEST_POSTGRES_URL");
        if (!url || !*url) GTEST_SKIP() << "HR_TEST_POSTGRES_URL is not set (scripts/with-postgres.sh sets it)";
        postgresUrl = url;
    }
    const std::string title = uniqueTitle();
    ServerProcess server({title}, {"--rate-burst", "100000", "--rate-limit", "100000"}, postgresUrl);
    server.start();
    std::vector<std::string> tickets;
    for (int p = 0; p < kPlayers; ++p)
        tickets.push_back(server.newPlayer(title, "storm-" + std::to_string(p)).first);

    // Each player keeps one save in flight, counting up; a save counts once it is answered 200.
    net::HttpClient client(server.baseUrl());
    std::vector<int> acknowledged(kPlayers, 0), sent(kPlayers, 0);
    int totalAcknowledged = 0;
    std::function<void(int)> sendNext = [&](int p) {
        const int n = ++sent[p];
        nlohmann::json body = {
            {"Data", {{"Counter", std::to_string(n)}, {"UserData", std::string(2000, 'a' + p % 26)}}}};
        client.postJson("/Client/UpdateUserData", body.dump(), {{"X-Authorization", tickets[p]}},
                        [&, p, n](const net::HttpResponse& response) {
                            if (response.status != 200) return;  // the server is gone: stop this player
                            acknowledged[p] = n;
                            ++totalAcknowledged;
                            sendNext(p);
                        });
    };
    for (int p = 0; p < kPlayers; ++p) sendNext(p);
    while (totalAcknowledged < kAcknowledgedBeforeStop)
        if (client.poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));

    if (GetParam().by == StopBy::Kill9) {
        server.kill9();
    } else {
        EXPECT_EQ(server.terminate(), 0);
    }
    while (client.pendingCount() > 0) client.poll();  // the rest fail or finish; none is counted twice

    server.start();
    for (int p = 0; p < kPlayers; ++p) {
        CallResult data = server.call("/Client/GetUserData", nlohmann::json::object(), tickets[p]);
        ASSERT_EQ(data.http, 200);
        const int stored = std::stoi(data.data["Data"]["Counter"]["Value"].get<std::string>());
        EXPECT_GE(stored, acknowledged[p]) << "player " << p << " lost an acknowledged save";
        EXPECT_LE(stored, sent[p]);
    }
    server.kill9();
    if (!GetParam().postgres) {
        EXPECT_EQ(integrityCheck(server.sqlitePath()), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(Stop, CrashSafetyTest,
                         ::testing::Values(Stop{StopBy::Kill9, false}, Stop{StopBy::Sigterm, false},
                                           Stop{StopBy::Kill9, true}),
                         [](const auto& param) {
                             return std::string(param.param.by == StopBy::Kill9 ? "Kill9" : "Sigterm") +
                                    (param.param.postgres ? "PostgreSQL" : "SQLite");
                         });

}  // namespace
}  // namespace hr::server::test
