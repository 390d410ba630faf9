// The leaderboards kept in memory give the order the ranking query gives, from their first
// read on and however the values change after it; one server process keeps them per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "server/Leaderboards.h"
#include "server/storage/Records.h"

namespace hr::server {
namespace {

constexpr int64_t kStatistic = 1;
constexpr int64_t kVersion = 0;

class LeaderboardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hr-leaderboards-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        db_ = std::make_unique<Database>(folder_ + "/backend.db");
        db_->writeAndWait([](SqlConnection& c) {
            c.executeScript(R"(
INSERT INTO players (id, title_id, player_id, created_at, last_login_at) VALUES
    (1, 'T', 'p1', 0, 0), (2, 'T', 'p2', 0, 0), (3, 'T', 'p3', 0, 0), (4, 'T', 'p4', 0, 0), (5, 'T', 'p5', 0, 0);
INSERT INTO statistic_definitions (id, title_id, name, aggregation, reset_interval, base_version, period_start)
    VALUES (1, 'T', 'Wave', 'Max', 'Never', 0, 0);
)");
        });
        memory_ = makeMemoryLeaderboards(*db_);
    }
    void TearDown() override {
        memory_.reset();
        db_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A write as the server makes it: on the writer, telling the boards what it stored.
    void write(int64_t player, int64_t value) {
        std::vector<CommittedValue> changed;
        const int64_t reach = ++reach_;
        db_->writeAndWait([&](SqlConnection& c) {
            changed.clear();
            writeStatisticValue(*memory_, c, kStatistic, kVersion, player, Aggregation::Max, value, reach, changed);
        });
        memory_->committed(changed);
    }

    // The whole board as "player:value" in order, its size and every player's place.
    std::vector<std::string> board(Leaderboards& boards) {
        return db_->read([&](SqlConnection& c) {
            std::vector<std::string> out;
            for (const auto& row : boards.page(c, kStatistic, kVersion, 0, 100))
                out.push_back(row.playerId + ":" + std::to_string(row.value));
            out.push_back("count " + std::to_string(boards.count(c, kStatistic, kVersion)));
            for (int64_t player = 1; player <= 5; ++player) {
                auto place = boards.placeOf(c, kStatistic, kVersion, player);
                out.push_back("p" + std::to_string(player) + "@" + (place ? std::to_string(*place) : "-"));
            }
            return out;
        });
    }
    std::vector<std::string> rankedByQuery() { return board(*makeSqlLeaderboards()); }

    std::string folder_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Leaderboards> memory_;
    int64_t reach_ = 0;
};

TEST_F(LeaderboardsTest, KeepTheRankingQuerysOrderAsValuesChange) {
    write(1, 10);
    write(2, 30);
    EXPECT_FALSE(memory_->tracks(kStatistic, kVersion));
    const auto firstRead = board(*memory_);
    EXPECT_EQ(firstRead, rankedByQuery());
    EXPECT_TRUE(memory_->tracks(kStatistic, kVersion));
    struct Step {
        int64_t player, value;
    };
    // Newcomers, a tie reached later, a value that does not count (lower, Max), a climb past
    // equals, a tie reached earlier kept ahead.
    for (Step s : std::vector<Step>{{3, 20}, {4, 30}, {2, 5}, {1, 40}, {5, 40}, {3, 40}}) {
        write(s.player, s.value);
        const auto kept = board(*memory_);
        EXPECT_EQ(kept, rankedByQuery()) << "after p" << s.player << " = " << s.value;
    }
    db_->read([&](SqlConnection& c) {
        EXPECT_EQ(memory_->page(c, kStatistic, kVersion, 1, 2).at(0).playerId, "p5");
        EXPECT_TRUE(memory_->page(c, kStatistic, kVersion, 5, 3).empty());
    });
}

TEST_F(LeaderboardsTest, OlderVersionsAreLetGoAndReadAgainWhenAskedFor) {
    auto place = [&](int64_t version) {
        return db_->read([&](SqlConnection& c) { return memory_->placeOf(c, kStatistic, version, 1); });
    };
    db_->writeAndWait([](SqlConnection& c) {
        for (int64_t version : {0, 1, 2, 3}) records::writeValue(c, kStatistic, version, 1, Aggregation::Max, 7, 1);
    });
    for (int64_t version : {0, 1, 2, 3}) EXPECT_EQ(place(version), 0);
    EXPECT_FALSE(memory_->tracks(kStatistic, 0));
    EXPECT_FALSE(memory_->tracks(kStatistic, 1));
    EXPECT_TRUE(memory_->tracks(kStatistic, 2));
    EXPECT_TRUE(memory_->tracks(kStatistic, 3));
    EXPECT_EQ(place(0), 0);  // read again
}

TEST_F(LeaderboardsTest, OneProcessServesTheFileAtATime) {
    EXPECT_THROW(makeMemoryLeaderboards(*db_), SqlError);
    memory_.reset();
    EXPECT_NO_THROW(memory_ = makeMemoryLeaderboards(*db_));
}

}  // namespace
}  // namespace hr::server
