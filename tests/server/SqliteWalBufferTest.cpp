// The WAL writes gathered per commit: every commit is in the file when COMMIT returns, for
// transactions of any size, as another connection (on SQLite's own VFS) and a process that
// ends without closing its database both show.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "server/storage/SqliteWalBuffer.h"

namespace hr::server {
namespace {

sqlite3* openDatabase(const std::string& path, const char* vfs) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
    return db;
}

void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

int64_t integer(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int64_t value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

class SqliteWalBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hr-wal-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        path_ = folder_ + "/backend.db";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
    std::string path_;
};

TEST_F(SqliteWalBufferTest, EveryCommitIsInTheFileWhateverItsSize) {
    sqlite3* writer = openDatabase(path_, walBufferingVfsName());
    // A small page cache makes the largest transaction spill pages into the WAL before its commit.
    run(writer, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-500; "
                "CREATE TABLE saves (id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
    sqlite3* reader = openDatabase(path_, nullptr);
    struct Case {
        const char* what;
        int rows;
        int rowBytes;
    };
    // One frame; more than SQLite's unix file takes in one write call; more than is gathered at
    // once, spilled half-way.
    const Case cases[] = {{"one small row", 1, 100}, {"300 KB", 36, 8400}, {"6 MB", 750, 8400}};
    int64_t rows = 0;
    int64_t bytes = 0;
    for (const Case& c : cases) {
        run(writer, "BEGIN IMMEDIATE");
        for (int i = 0; i < c.rows; ++i)
            run(writer, "INSERT INTO saves (body) VALUES (randomblob(" + std::to_string(c.rowBytes) + "))");
        rows += c.rows;
        bytes += static_cast<int64_t>(c.rows) * c.rowBytes;
        // The transaction reads back what it wrote, spilled pages still gathered among them.
        EXPECT_EQ(integer(writer, "SELECT sum(length(body)) FROM saves"), bytes) << c.what;
        run(writer, "COMMIT");
        EXPECT_EQ(integer(reader, "SELECT count(*) FROM saves"), rows) << c.what;
        EXPECT_EQ(integer(reader, "SELECT sum(length(body)) FROM saves"), bytes) << c.what;
    }
    // Rewriting rows in place, then a checkpoint and a restarted WAL, still reads back whole.
    run(writer, "UPDATE saves SET body = randomblob(8000) WHERE id % 3 = 0; PRAGMA wal_checkpoint(TRUNCATE); "
                "UPDATE saves SET body = randomblob(8100) WHERE id % 5 = 0");
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    EXPECT_EQ(integer(reader, "SELECT count(*) FROM saves WHERE id % 5 = 0 AND length(body) <> 8100"), 0);
    sqlite3_close(reader);
    sqlite3_close(writer);
}

// Readers on this VFS read the WAL through a mapping of it, which they may only touch where the
// file reaches: they read back every commit while the WAL grows, after another connection and
// another process have cut it to nothing, and after it has grown again past where it was.
TEST_F(SqliteWalBufferTest, ReadersFollowTheWalAsItGrowsAndIsCut) {
    sqlite3* writer = openDatabase(path_, walBufferingVfsName());
    run(writer, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                "CREATE TABLE saves (id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
    sqlite3* reader = openDatabase(path_, walBufferingVfsName());
    // A reader's cache is dropped whenever the file changed; a small one also drops pages of its own reads.
    run(reader, "PRAGMA cache_size=-100");
    int64_t rows = 0;
    auto write = [&](int count) {
        run(writer, "BEGIN IMMEDIATE");
        for (int i = 0; i < count; ++i) run(writer, "INSERT INTO saves (body) VALUES (randomblob(8400))");
        run(writer, "COMMIT");
        rows += count;
        EXPECT_EQ(integer(reader, "SELECT count(*) FROM saves WHERE length(substr(body, 8300)) = 101"), rows);
    };
    auto walBytes = [&] { return std::filesystem::file_size(path_ + "-wal"); };
    for (int round = 0; round < 4; ++round) write(60);
    const auto grown = walBytes();

    run(reader, "PRAGMA wal_checkpoint(TRUNCATE)");
    EXPECT_EQ(walBytes(), 0u);
    write(20);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = openDatabase(path_, walBufferingVfsName());
        _exit(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(walBytes(), 0u);
    for (int round = 0; round < 6; ++round) write(60);
    EXPECT_GT(walBytes(), grown);
    sqlite3_close(reader);
    sqlite3_close(writer);
}

TEST_F(SqliteWalBufferTest, CommitsOfAProcessThatEndsWithoutClosingAreKept) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = openDatabase(path_, walBufferingVfsName());
        char* error = nullptr;
        const std::string sql =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE saves (body BLOB NOT NULL); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO saves SELECT randomblob(8400) FROM n;";
        // Ends as a killed process would: nothing is closed, flushed or checkpointed.
        _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    sqlite3* db = openDatabase(path_, nullptr);
    EXPECT_EQ(integer(db, "SELECT count(*) FROM saves"), 200);
    sqlite3_close(db);
}

}  // namespace
}  // namespace hr::server
