// The writer's group commit, once per storage engine: writes queued together share one
// transaction, and one that fails on a database error is undone alone; a connection the
// database drops is replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <vector>

#include "server/ServerProcess.h"
#include "server/storage/Database.h"

namespace hr::server::test {
namespace {

class DatabaseTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "PostgreSQL") {
            const char* url = std::getenv("HR_TEST_POSTGRES_URL");
            if (!url || !*url)
                GTEST_SKIP() << "HR_TEST_POSTGRES_URL is not set (scripts/with-postgres.sh sets it)";
            location_ = url;
        } else {
            folder_ = std::filesystem::temp_directory_path() / ("hr-database-" + uniqueTitle());
            std::filesystem::create_directories(folder_);
            location_ = (folder_ / "backend.sqlite").string();
        }
    }
    void TearDown() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    std::string location_;
    std::filesystem::path folder_;
};

// Rows of this test, apart per run (the PostgreSQL database is shared by the whole suite).
const SqlStatement kInsertRow("INSERT INTO batch_test_rows (run, id) VALUES ($1, $2)");
const SqlStatement kListRows("SELECT id FROM batch_test_rows WHERE run = $1 ORDER BY id");

TEST_P(DatabaseTest, ABatchWithAWriteThatFailsCommitsTheOthersAndAnswersThatOneWithItsError) {
    Database db(location_);
    db.writeAndWait([](SqlConnection& c) {
        c.executeScript(
            "CREATE TABLE IF NOT EXISTS batch_test_rows (run TEXT, id BIGINT, PRIMARY KEY (run, id))");
    });
    // Row 1 exists, so the write of it fails on its key; on PostgreSQL that error also refuses
    // every later statement of the transaction. A write sent without waiting for its outcome
    // fails only with a later write's statement, or at the commit when it is the batch's last.
    struct Case {
        const char* name;
        bool later;
        std::vector<int64_t> ids;
    };
    const Case cases[] = {
        {"waiting, failing in the middle", false, {2, 3, 1, 4, 5}},
        {"sent later, failing in the middle", true, {2, 3, 1, 4, 5}},
        {"sent later, failing last", true, {2, 3, 4, 5, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string run = uniqueTitle();
        auto insert = [run, later = test.later](int64_t id) {
            return [run, id, later](SqlConnection& c) {
                if (later)
                    c.executeLater(kInsertRow, {run, id});
                else
                    c.execute(kInsertRow, {run, id});
            };
        };
        db.writeAndWait(insert(1));
        const WriterStats before = db.writerStats();

        // The writer is held by the first write until every other one is queued behind it, so
        // that those form one batch.
        std::promise<void> holding, allQueued;
        std::shared_future<void> released = allQueued.get_future().share();
        db.write(
            [&holding, released](SqlConnection&) {
                holding.set_value();
                released.wait();
            },
            [](std::exception_ptr) {});
        holding.get_future().wait();
        std::vector<std::promise<std::exception_ptr>> results(test.ids.size());
        for (size_t i = 0; i < test.ids.size(); ++i)
            db.write(insert(test.ids[i]), [&results, i](std::exception_ptr e) { results[i].set_value(e); });
        allQueued.set_value();

        for (size_t i = 0; i < test.ids.size(); ++i) {
            std::exception_ptr error = results[i].get_future().get();
            if (test.ids[i] != 1) {
                EXPECT_FALSE(error) << "row " << test.ids[i];
                continue;
            }
            ASSERT_TRUE(error);
            EXPECT_THROW(std::rethrow_exception(error), SqlError);
        }
        const WriterStats after = db.writerStats();
        EXPECT_EQ(after.batches - before.batches, 2u);  // the held write, then all the others together
        EXPECT_EQ(after.failedCommits, before.failedCommits);

        std::vector<int64_t> stored;
        for (const SqlRow& row : db.read([&](SqlConnection& c) { return c.query(kListRows, {run}); }))
            stored.push_back(row.integer(0));
        EXPECT_EQ(stored, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    }
}

TEST_P(DatabaseTest, ConnectionsTheDatabaseDropsAreReplacedAndNoWriteIsAcknowledgedUnstored) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "only a database server drops connections";
    // Named, so that only this database's connections are dropped: the suite shares the server.
    const std::string name = "hr_dropped_" + uniqueTitle();
    Database db(location_ + "&application_name=" + name, 512, 1);
    const std::string run = uniqueTitle();
    auto insert = [run](int64_t id) {
        return [run, id](SqlConnection& c) { c.execute(kInsertRow, {run, id}); };
    };
    auto rows = [&] {
        std::vector<int64_t> ids;
        for (const SqlRow& row : db.read([&](SqlConnection& c) { return c.query(kListRows, {run}); }))
            ids.push_back(row.integer(0));
        return ids;
    };
    db.writeAndWait([](SqlConnection& c) {
        c.executeScript(
            "CREATE TABLE IF NOT EXISTS batch_test_rows (run TEXT, id BIGINT, PRIMARY KEY (run, id))");
    });
    db.writeAndWait(insert(1));
    EXPECT_EQ(rows(), (std::vector<int64_t>{1}));

    const SqlStatement kDrop(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = $1");
    // At least the writer and a reader.
    ASSERT_GE(openSqlConnection(location_)->query(kDrop, {name}).front().integer(0), 2);

    // The first write and read on a dropped connection may fail; a write is acknowledged only
    // if it is stored, and the ones after find a new connection.
    bool secondAcknowledged = true;
    try {
        db.writeAndWait(insert(2));
    } catch (const SqlError&) {
        secondAcknowledged = false;
    }
    try {
        rows();
    } catch (const SqlError&) {
    }
    db.writeAndWait(insert(3));
    EXPECT_EQ(rows(), secondAcknowledged ? (std::vector<int64_t>{1, 2, 3}) : (std::vector<int64_t>{1, 3}));
}

INSTANTIATE_TEST_SUITE_P(Storage, DatabaseTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace hr::server::test
