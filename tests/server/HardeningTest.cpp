// The server under abuse, each attack at a small scale against a real server process on
// loopback: running out of descriptors, bodies that never finish, bursts of new accounts from one
// address, password guessing and timing, wrong admin keys, bad stored values, malformed HTTP.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include "server/RawHttp.h"
#include "server/ServerProcess.h"

namespace hr::server::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

std::unique_ptr<ServerProcess> launch(const std::string& title, std::vector<std::string> extra = {},
                                      int descriptorLimit = 0) {
    auto process = std::make_unique<ServerProcess>(std::vector<std::string>{title}, std::move(extra), "");
    if (descriptorLimit) process->setDescriptorLimit(descriptorLimit);
    process->start();
    return process;
}

// One request on a connection of its own; the answer the server gave before closing or
// within `wait`.
RawAnswer rawRequest(const ServerProcess& server, const std::string& bytes, std::chrono::milliseconds wait = 5s) {
    RawConnection connection(server.port());
    EXPECT_TRUE(connection.connected());
    connection.send(bytes);
    return parseAnswer(connection.readUntilClosed(wait));
}

std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool healthy(const ServerProcess& server, std::chrono::milliseconds wait) {
    return rawRequest(server, "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", wait).status == 200;
}

// A counter or gauge from /metrics; -1 when it is missing.
double metric(const ServerProcess& server, const std::string& name) {
    RawConnection connection(server.port());
    connection.send("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string text = connection.readUntilClosed(5s);
    const std::regex line("\n" + name + " ([0-9.e+]+)");
    std::smatch m;
    return std::regex_search(text, m, line) ? std::stod(m[1]) : -1;
}

net::HttpHeaders from(const std::string& address) {
    return {{"X-Forwarded-For", address}};
}

// ---- Descriptors ----

TEST(HardeningTest, AServerOutOfDescriptorsKeepsAnsweringOnceConnectionsClose) {
    auto server = launch(uniqueTitle(), {}, 256);
    {
        std::vector<RawConnection> idle;
        for (int i = 0; i < 300; ++i) idle.emplace_back(server->port());
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(healthy(*server, 10s)) << server->log();
    EXPECT_GE(metric(*server, "hr_connection_cap_reached_total"), 1);
    EXPECT_NE(server->log().find("event=connection_cap_reached"), std::string::npos) << server->log();
    EXPECT_NE(server->log().find("event=connection_cap_lowered cap=160"), std::string::npos) << server->log();
}

// ---- Bodies ----

TEST(HardeningTest, BodiesAreRefusedByTheirDeclaredLengthAndHeldWithinABudget) {
    auto server = launch(uniqueTitle(), {"--max-pending-bodies", "4000000", "--read-timeout", "2"});
    const std::string declaredHead =
        "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: ";

    // Declared over --max-body: answered at once, with nothing of the body sent.
    RawAnswer tooLarge = rawRequest(*server, declaredHead + "2000000\r\n\r\n");
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.body.value("error", ""), "BodyTooLarge");

    // Bodies that never finish: four of a megabyte fill the budget, the fifth is refused.
    std::vector<RawConnection> slow;
    for (int i = 0; i < 4; ++i) {
        slow.emplace_back(server->port());
        slow.back().send(declaredHead + "1000000\r\n\r\n" + std::string(100000, ' '));
    }
    std::this_thread::sleep_for(200ms);
    RawAnswer refused = rawRequest(*server, declaredHead + "1000000\r\n\r\n");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body.value("error", ""), "ServiceUnavailable");
    // A small call still goes through.
    EXPECT_EQ(rawRequest(*server, post("/Client/GetTime", "{}", "Connection: close\r\n")).status, 401);

    // The unfinished requests time out, and what they held is free again.
    for (auto& connection : slow) EXPECT_TRUE(connection.closedWithin(5s));
    EXPECT_EQ(metric(*server, "hr_pending_body_bytes"), 0);
    RawConnection again(server->port());
    again.send(declaredHead + "1000000\r\n\r\n");
    EXPECT_EQ(again.readUntilClosed(300ms), "");  // waiting for its body, not refused
}

// ---- Per address ----

TEST(HardeningTest, NewAccountsAndCallsAreLimitedPerClientAddress) {
    const std::string title = uniqueTitle();
    const std::vector<std::string> limits = {"--new-account-burst", "5", "--new-accounts-per-hour", "1",
                                             "--address-rate-burst", "30", "--address-rate-limit", "1"};
    auto behindProxy = [&] {
        std::vector<std::string> args = limits;
        args.insert(args.end(), {"--trusted-proxy", "127.0.0.1"});
        return args;
    };
    auto server = launch(title, behindProxy());
    auto newAccount = [&](ServerProcess& s, const std::string& address, int i) {
        return s.call("/Client/LoginWithAndroidDeviceID",
                      {{"TitleId", title}, {"AndroidDeviceId", address + "-device-" + std::to_string(i)},
                       {"CreateAccount", true}},
                      "", from(address));
    };
    int created = 0;
    for (int i = 0; i < 10; ++i) {
        CallResult r = newAccount(*server, "203.0.113.7", i);
        if (r.http == 200) ++created;
        else EXPECT_EQ(r.errorCode, 1199) << r.error;
    }
    EXPECT_EQ(created, 5);
    EXPECT_EQ(newAccount(*server, "203.0.113.8", 0).http, 200);  // another address has its own
    // Logging in again creates nothing, so it is not counted as a new account.
    EXPECT_EQ(newAccount(*server, "203.0.113.7", 0).http, 200);
    // The proxy's own entry and those the client wrote before it prove nothing: the last
    // address not of a trusted proxy counts.
    EXPECT_EQ(newAccount(*server, "198.51.100.1, 203.0.113.7, 127.0.0.1", 99).errorCode, 1199);

    // Calls of any kind from one address.
    std::vector<CallRequest> burst(40, CallRequest{"/Client/GetTime", json::object(), "", from("203.0.113.9")});
    int limited = 0;
    for (const auto& r : server->callAll(burst)) limited += r.http == 429;
    EXPECT_GE(limited, 10);

    // Without a trusted proxy the header means nothing, and the machine's own 127.0.0.1 (where
    // an unnamed proxy would bring every player) is not limited per address.
    auto direct = launch(title, limits);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(newAccount(*direct, "203.0.113.7", 100 + i).http, 200);
}

// ---- E-mail logins ----

class EmailLoginTest : public ::testing::Test {
  protected:
    void start(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--trusted-proxy", "127.0.0.1"});
        server_ = launch(title_, extra);
        for (const char* email : {"known@example.com", "other@example.com"}) {
            CallResult added = server_->call("/Admin/AddEmailLogin",
                                             {{"TitleId", title_}, {"Email", email}, {"Password", "right-password"}},
                                             "", {{"X-SecretKey", ServerProcess::adminKey()}});
            ASSERT_EQ(added.http, 200) << added.error;
        }
    }
    CallResult login(const std::string& email, const std::string& password, const std::string& address = "192.0.2.1") {
        return server_->call("/Client/LoginWithEmailAddress",
                             {{"TitleId", title_}, {"Email", email}, {"Password", password}}, "", from(address));
    }
    double secondsOf(const std::string& email) {
        const auto started = std::chrono::steady_clock::now();
        CallResult r = login(email, "wrong-password");
        EXPECT_EQ(r.errorCode, 1142) << r.error;  // InvalidEmailOrPassword either way
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    std::string title_ = uniqueTitle();
    std::unique_ptr<ServerProcess> server_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Timing tells nothing about which addresses have a login: the two distributions of answer
// times overlap (their medians differ by far less than a password check takes).
TEST_F(EmailLoginTest, UnknownAddressesTakeAsLongAsWrongPasswords) {
    start({"--login-failure-burst", "1000"});
    std::vector<double> known, unknown;
    for (int i = 0; i < 12; ++i) {
        known.push_back(secondsOf("known@example.com"));
        unknown.push_back(secondsOf("nobody-" + std::to_string(i) + "@example.com"));
    }
    const double k = median(known), u = median(unknown);
    EXPECT_GT(u, k * 0.6) << "known " << k << " s, unknown " << u << " s";
    EXPECT_LT(u, k / 0.6) << "known " << k << " s, unknown " << u << " s";
}

TEST_F(EmailLoginTest, FailedLoginsAreLimitedPerAccountAndPerAddress) {
    start({"--login-failure-burst", "3"});
    // One account from several addresses: after three failures even the right password waits.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("known@example.com", "wrong-password", "192.0.2." + std::to_string(10 + i)).errorCode, 1142);
    EXPECT_EQ(login("known@example.com", "right-password", "192.0.2.20").errorCode, 1199);
    // The other account is not affected...
    EXPECT_EQ(login("other@example.com", "right-password", "192.0.2.21").http, 200);
    // ...but one address trying many accounts is.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("guess" + std::to_string(i) + "@example.com", "wrong-password", "192.0.2.30").errorCode, 1142);
    EXPECT_EQ(login("other@example.com", "right-password", "192.0.2.30").errorCode, 1199);
}

TEST_F(EmailLoginTest, PasswordChecksWaitInABoundedQueue) {
    start({"--password-threads", "1", "--password-queue", "2", "--login-failure-burst", "1000"});
    std::vector<CallRequest> burst;
    for (int i = 0; i < 12; ++i)
        burst.push_back({"/Client/LoginWithEmailAddress",
                         {{"TitleId", title_}, {"Email", "known@example.com"}, {"Password", "wrong-password"}},
                         "",
                         from("192.0.2.40")});
    int checked = 0, busy = 0;
    for (const auto& r : server_->callAll(burst)) {
        checked += r.errorCode == 1142;
        busy += r.errorCode == 1123;  // ServiceUnavailable
    }
    EXPECT_GE(busy, 1);
    EXPECT_GE(checked, 2);  // the two that waited, and those the thread took as they came
    EXPECT_EQ(checked + busy, 12);
}

// ---- Admin key ----

TEST(HardeningTest, AdminKeysMustBeLongPrivateAndNotGuessedByTrying) {
    const std::string folder = (std::filesystem::temp_directory_path() / ("hr-admin-key-" + uniqueTitle())).string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/short.key") << "ab\n";
    std::string output;
    EXPECT_EQ(runServerToExit({"--db", folder + "/b.sqlite", "--title", "T", "--admin-key-file", folder + "/short.key"},
                              output),
              2);
    EXPECT_NE(output.find("the admin key has 2 bytes; it needs at least 32"), std::string::npos) << output;
    std::filesystem::remove_all(folder);

    auto server = launch(uniqueTitle());
    std::filesystem::permissions(server->folder() + "/admin.key", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    server->terminate();
    server->start();
    EXPECT_NE(server->log().find("event=admin_key_file_readable mode=0604"), std::string::npos) << server->log();

    auto adminCall = [&](const std::string& key) {
        return server->call("/Admin/GetTitleData", json::object(), "", {{"X-SecretKey", key}});
    };
    std::vector<int> statuses;
    for (int i = 0; i < 12; ++i) statuses.push_back(adminCall("guess-" + std::to_string(i)).http);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), 10);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), 2);
    EXPECT_EQ(adminCall(ServerProcess::adminKey()).http, 429);  // while limited, even the right key
    const std::string log = server->log();
    EXPECT_NE(log.find("event=admin_auth_failed address=127.0.0.1"), std::string::npos) << log;
    EXPECT_NE(log.find("event=admin_auth_limited address=127.0.0.1"), std::string::npos) << log;
}

// ---- Stored text ----

TEST(HardeningTest, TextThatIsNotUtf8NeverReachesOrBreaksTitleData) {
    const std::string title = uniqueTitle();
    auto server = launch(title);
    const std::string db = server->sqlitePath();
    std::string output;
    EXPECT_EQ(runServerToExit({"--db", db, "admin", "set-title-data", title, "Bad", "caf\xe9"}, output), 2);
    EXPECT_NE(output.find("VALUE is not valid UTF-8"), std::string::npos) << output;
    EXPECT_EQ(runServerToExit({"--db", db, "admin", "define-statistic", title, "W\xffve", "Max", "Never"}, output), 2);
    EXPECT_EQ(runServerToExit({"--db", db, "admin", "set-title-data", title, "Good", "fine"}, output), 0) << output;

    // A value stored before every path checked text must not break the calls around it.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    const std::string insert = "INSERT INTO title_data VALUES ('" + title + "', 'Old', 'caf\xe9')";
    ASSERT_EQ(sqlite3_exec(handle, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);

    auto [ticket, playerId] = server->newPlayer(title, "utf8-device");
    CallResult all = server->call("/Client/GetTitleData", json::object(), ticket);
    ASSERT_EQ(all.http, 200) << all.error;
    EXPECT_EQ(all.data["Data"]["Good"], "fine");
    EXPECT_EQ(all.data["Data"]["Old"], "caf\xef\xbf\xbd");  // the bad byte, replaced
    CallResult some = server->call("/Client/GetTitleData", {{"Keys", {"Good"}}}, ticket);
    ASSERT_EQ(some.http, 200) << some.error;
    EXPECT_EQ(some.data["Data"], json({{"Good", "fine"}}));
}

// ---- Files ----

TEST(HardeningTest, DatabaseFilesAreCreatedForTheOwnerOnly) {
    for (const auto& [args, mode] : std::vector<std::pair<std::vector<std::string>, unsigned>>{
             {{}, 0600}, {{"--file-mode", "640"}, 0640}}) {
        const std::string title = uniqueTitle();
        auto server = launch(title, args);
        server->newPlayer(title, "device");  // a write, so that every file exists
        for (const char* suffix : {"", "-wal", "-shm", ".server-lock"}) {
            struct stat info{};
            ASSERT_EQ(::stat((server->sqlitePath() + suffix).c_str(), &info), 0) << suffix;
            EXPECT_EQ(info.st_mode & 0777, mode) << suffix;
        }
    }
}

// ---- Malformed HTTP ----

TEST(HardeningTest, MalformedRequestsAreAnsweredWithTheProtocolsError) {
    auto server = launch(uniqueTitle());
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"bytes that are no HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), 400, "InvalidRequest"},
        {"an unknown method", "BREW /Client/GetTime HTTP/1.1\r\nHost: x\r\n\r\n", 501, "InvalidRequest"},
        {"a bad Content-Length", "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 12x\r\n\r\n{}", 400, "InvalidRequest"},
        {"two Content-Lengths", "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400, "InvalidRequest"},
        {"a bad chunk size", "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400, "InvalidRequest"},
        {"a huge header", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(20000, 'a') + "\r\n\r\n", 431, "InvalidRequest"},
        {"too many header fields", "GET /healthz HTTP/1.1\r\n" + [] {
             std::string fields;
             for (int i = 0; i < 100; ++i) fields += "X-F" + std::to_string(i) + ": 1\r\n";
             return fields;
         }() + "\r\n", 431, "InvalidRequest"},
        {"a huge URL", "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414, "InvalidRequest"},
    };
    for (const auto& c : cases) {
        RawAnswer answer = rawRequest(*server, c.bytes);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.body.value("error", ""), c.error) << c.what;
        EXPECT_EQ(answer.body.value("code", 0), c.status) << c.what;
    }
    // An unknown path is named back only by its start.
    const std::string path = "/Client/" + std::string(2000, 'x');
    RawAnswer unknown = rawRequest(*server, post(path, "{}", "Connection: close\r\n"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_LT(unknown.body.value("errorMessage", "").size(), 120u);
    EXPECT_TRUE(healthy(*server, 5s));
}

}  // namespace
}  // namespace hr::server::test
