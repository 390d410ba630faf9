// A database written by an earlier layout keeps every player's data across the upgrade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "server/storage/Records.h"
#include "server/storage/Schema.h"

namespace hr::server {
namespace {

// The layouts the tests fill the way the server of their time did.
constexpr int kUserDataPerKeyLayout = 3;
constexpr int kStatisticValuesByStatisticLayout = 4;

// An empty database of each kind: an SQLite file of its own, or a PostgreSQL schema of its own
// on the test server, so that the shared one other tests use stays as it is.
class SchemaMigrationTest : public ::testing::TestWithParam<SqlDialect> {
  protected:
    void SetUp() override {
        if (GetParam() == SqlDialect::Postgres) {
            const char* url = std::getenv("HR_TEST_POSTGRES_URL");
            if (!url || !*url) GTEST_SKIP() << "HR_TEST_POSTGRES_URL is not set";
            connection_ = openPostgres(url);
            // One schema per test process: ctest runs the cases side by side on one database.
            schema_ = "migration_test_" + std::to_string(getpid());
            connection_->executeScript("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " +
                                       schema_ + "; SET search_path TO " + schema_);
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "hr-migration-XXXXXX").string();
            folder_ = mkdtemp(pattern.data());
            connection_ = openSqlite(folder_ + "/backend.db");
        }
    }
    void TearDown() override {
        if (GetParam() == SqlDialect::Postgres && connection_)
            connection_->executeScript("DROP SCHEMA " + schema_ + " CASCADE");
        connection_.reset();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    SqlConnection& connection() { return *connection_; }

  private:
    std::string folder_;
    std::string schema_;
    std::unique_ptr<SqlConnection> connection_;
};

TEST_P(SchemaMigrationTest, UserDataKeptPerKeyBecomesOneRecordPerPlayer) {
    SqlConnection* c = &connection();
    migrateSchema(*c, kUserDataPerKeyLayout);
    c->executeScript(R"(
INSERT INTO players (id, title_id, player_id, created_at, last_login_at, data_version, data_size) VALUES
    (1, 'T', 'saver', 0, 0, 7, 0), (2, 'T', 'emptied', 0, 0, 3, 0), (3, 'T', 'never', 0, 0, 0, 0);
INSERT INTO user_data (player_ref, data_key, size, is_public, updated_at, value) VALUES
    (1, 'UserData', 0, 1, 1700000000123, 'line one
"quoted" \ back 中文'),
    (1, 'HighestWave', 0, 0, 1700000000456, '120');
)");
    EXPECT_EQ(migrateSchema(*c), latestSchemaVersion());

    const records::UserData saver = records::findUserData(*c, 1);
    EXPECT_TRUE(saver.stored);
    EXPECT_EQ(saver.version, 7);
    ASSERT_EQ(saver.entries.size(), 2u);
    std::map<std::string, records::UserDataEntry> byKey;
    for (const auto& e : saver.entries) byKey[e.key] = e;
    EXPECT_EQ(byKey["UserData"].value, "line one\n\"quoted\" \\ back 中文");
    EXPECT_TRUE(byKey["UserData"].isPublic);
    EXPECT_EQ(byKey["UserData"].updatedAtMs, 1700000000123);
    EXPECT_EQ(byKey["HighestWave"].value, "120");
    EXPECT_FALSE(byKey["HighestWave"].isPublic);

    // A player who removed every key still has the version the client last saw.
    const records::UserData emptied = records::findUserData(*c, 2);
    EXPECT_EQ(emptied.version, 3);
    EXPECT_TRUE(emptied.entries.empty());

    const records::UserData never = records::findUserData(*c, 3);
    EXPECT_FALSE(never.stored);
    EXPECT_EQ(never.version, 0);
}

TEST_P(SchemaMigrationTest, StatisticValuesKeepTheirStandingsWhenRekeyedByPlayer) {
    SqlConnection* c = &connection();
    migrateSchema(*c, kStatisticValuesByStatisticLayout);
    // Two statistics; on the first, "late" reached 50 after "early" did, and "third" has less.
    c->executeScript(R"(
INSERT INTO players (id, title_id, player_id, created_at, last_login_at) VALUES
    (1, 'T', 'late', 0, 0), (2, 'T', 'early', 0, 0), (3, 'T', 'third', 0, 0);
INSERT INTO statistic_definitions (id, title_id, name, aggregation, reset_interval, base_version, period_start)
    VALUES (1, 'T', 'Wave', 'Last', 'Never', 0, 0), (2, 'T', 'Kills', 'Sum', 'Never', 0, 0);
INSERT INTO statistic_values (statistic_id, version, player_ref, value, reach_order) VALUES
    (1, 0, 1, 50, 20), (1, 0, 2, 50, 10), (1, 0, 3, 7, 5), (1, 1, 3, 99, 30), (2, 0, 1, -4, 40);
)");
    EXPECT_EQ(migrateSchema(*c), latestSchemaVersion());

    std::vector<std::string> order;
    for (const auto& row : records::leaderboardPage(*c, 1, 0, 0, 10)) order.push_back(row.playerId);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "third"}));
    EXPECT_EQ(records::countEntries(*c, 1, 1), 1);
    const auto late = records::findValue(*c, 1, 0, 1);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->reachOrder, 20);
    EXPECT_EQ(records::positionOf(*c, 1, 0, 1, *late), 1);
    ASSERT_TRUE(records::findValue(*c, 2, 0, 1).has_value());
    EXPECT_EQ(records::findValue(*c, 2, 0, 1)->value, -4);

    // The rekeyed table still takes the writes the server makes.
    EXPECT_TRUE(records::writeValue(*c, 2, 0, 1, Aggregation::Sum, 10, 50));
    EXPECT_EQ(records::findValue(*c, 2, 0, 1)->value, 6);
}

INSTANTIATE_TEST_SUITE_P(Storage, SchemaMigrationTest,
                         ::testing::Values(SqlDialect::Sqlite, SqlDialect::Postgres), [](const auto& test) {
                             return test.param == SqlDialect::Postgres ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
}  // namespace hr::server
