// The game's in-process backend: a real server on a loopback port with its file in the data
// folder, title data ready for the game on first start, and the data kept across restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/DateTime.h"
#include "platform/net/ApiReply.h"
#include "platform/net/HttpClient.h"
#include "server/EmbeddedServer.h"

namespace hr::server {
namespace {

// Makes the asynchronous client synchronous: it polls until the callback sets `done`. The callback
// writes to locals by reference, which is sound because the loop cannot end before it has run.
// There is no time limit here, so a call that never answers hangs the test.
net::ApiReply post(const std::string& baseUrl, const std::string& path, const nlohmann::json& body,
                   const std::string& ticket = "") {
    net::HttpClient client(baseUrl);
    net::HttpResponse result;
    bool done = false;
    net::HttpHeaders headers;
    // Login has no ticket yet, so an empty one sends no header at all.
    if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
    client.postJson(path, body.dump(), headers, [&](const net::HttpResponse& r) {
        result = r;
        done = true;
    });
    while (!done) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return net::readApiReply(result);
}

TEST(EmbeddedServerTest, ServesTheGamesTitleDataAndKeepsPlayersAcrossRestarts) {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hr-embedded-XXXXXX").string();
    const std::string dataDir = mkdtemp(pattern.data());
    const nlohmann::json login = {
        {"TitleId", "GAME"}, {"AndroidDeviceId", "desktop-id"}, {"CreateAccount", true}};
    std::string playerId;
    {
        // Lives only in this block, so it is destroyed before `again` opens the same folder.
        EmbeddedServer backend;
        ASSERT_GT(backend.start(dataDir, {"GAME"}), 0);
        EXPECT_TRUE(std::filesystem::exists(dataDir + "/backend.sqlite"));
        net::ApiReply session = post(backend.baseUrl(), "/Client/LoginWithAndroidDeviceID", login);
        ASSERT_TRUE(session.ok) << session.errorMessage;
        playerId = session.data["PlayFabId"];
        // The player's backend is his alone on a shared machine.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            // A missing file reports perms::unknown, which has every bit set, so this also fails
            // unless all three files exist. Mode 0600 passes; 0640 leaves the group read bit and
            // fails.
            const auto perms = std::filesystem::status(dataDir + "/backend.sqlite" + suffix).permissions();
            EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                      std::filesystem::perms::none)
                << suffix;
        }

        net::ApiReply titleData = post(backend.baseUrl(), "/Client/GetTitleData", nlohmann::json::object(),
                                       session.data["SessionTicket"]);
        ASSERT_TRUE(titleData.ok);
        const auto& data = titleData.data["Data"];
        for (const char* key : {"TournamentDate", "TournamentType", "OnVersionNum", "GiftId", "GiftDate",
                                "GiftGold", "GiftBps", "GiftGems", "GiftOrbs", "GiftKeys", "GiftSpeed"})
            EXPECT_TRUE(data.contains(key)) << key;
        auto date = parseDateTime(data["TournamentDate"].get<std::string>());
        ASSERT_TRUE(date.has_value());
        EXPECT_TRUE(date->dayOfWeek() == 0 || date->dayOfWeek() == 3);
        EXPECT_EQ(*date, date->date());
        EXPECT_GE(*date, DateTime::utcNow().date());
        // Days 0 and 3 are at most four days apart. From day 4 the next is three days off; on day
        // 3 today itself must count, since day 0 would be four days away and fail.
        EXPECT_LT(*date - DateTime::utcNow().date(), TimeSpan::fromSeconds(int64_t{4 * 86400}));
    }
    EmbeddedServer again;
    again.start(dataDir, {"GAME"});
    net::ApiReply session = post(again.baseUrl(), "/Client/LoginWithAndroidDeviceID", login);
    // The login still asks for an account to be created, so false means the stored one was found.
    EXPECT_FALSE(session.data["NewlyCreated"].get<bool>());
    EXPECT_EQ(session.data["PlayFabId"], playerId);
    // Stopped before its folder is deleted.
    again.stop();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace hr::server
