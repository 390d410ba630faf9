// SQLite: one file in WAL mode. synchronous=NORMAL keeps every committed transaction across a
// crash of the process (the WAL is written before commit returns); only a power loss can drop
// the last commits, never corrupt the file.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "server/storage/SqlConnection.h"
#include "server/storage/SqliteWalBuffer.h"

namespace hr::server {

namespace {

// Transaction control runs once or twice per write, so it is prepared like everything else.
const SqlStatement kBegin("BEGIN IMMEDIATE");
const SqlStatement kCommit("COMMIT");
const SqlStatement kSavepoint("SAVEPOINT one_write");
const SqlStatement kRelease("RELEASE SAVEPOINT one_write");
const SqlStatement kRollbackTo("ROLLBACK TO SAVEPOINT one_write");

class SqliteConnection final : public SqlConnection {
  public:
    SqliteConnection(const std::string& path, ConnectionUse use) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 walBufferingVfsName());
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw SqlError("cannot open the SQLite database: " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        // The page cache stays at 2 MB: every commit walks the whole cache to drop pages past
        // the end of the file (a third of the writer's time with 32 MB, under the game's load),
        // and a reader's cache is emptied anyway whenever the WAL has changed since its last read.
        // The writer maps the file instead (up to 1 GB): pages are read without a copy through
        // read(), which took a tenth of the writer's time and made its latency spikes far longer.
        // Readers do not: a read transaction that finds the file changed since its last one (under
        // load, nearly every one) drops the whole mapping, and every page it then touches is
        // faulted in again; those unmappings and faults cost the network threads, where reads
        // run, more than all their reads' pages. The one writer never sees the file changed.
        // Past the cache's size a transaction's changed pages would be written into the WAL
        // before its commit, and a page changed again after that rewritten there, which makes
        // the commit rewrite the header of every frame after the first such page (a read and a
        // 24-byte write each): thousands of calls for a batch of a few hundred writes, the
        // batches of a server that is behind. The cache may therefore grow to 64 MB within a
        // transaction before it spills; it shrinks back after.
        executeScript(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
            "PRAGMA cache_size=-2000; PRAGMA cache_spill=16384;");
        if (use == ConnectionUse::Writes) executeScript("PRAGMA mmap_size=1073741824;");
    }

    ~SqliteConnection() override {
        for (auto& p : prepared_)
            if (p.stmt) sqlite3_finalize(p.stmt);
        sqlite3_close(db_);
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

    std::vector<SqlRow> query(const SqlStatement& statement,
                              std::initializer_list<SqlValue> params) override {
        sqlite3_stmt* stmt = bind(statement, params);
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) fail(stmt);
            SqlRow row;
            int columns = sqlite3_column_count(stmt);
            row.values.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        row.values.emplace_back(nullptr);
                        break;
                    case SQLITE_INTEGER:
                        row.values.emplace_back(int64_t{sqlite3_column_int64(stmt, c)});
                        break;
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.values.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(stmt, c)));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    int64_t execute(const SqlStatement& statement, std::initializer_list<SqlValue> params) override {
        sqlite3_stmt* stmt = bind(statement, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) fail(stmt);
        sqlite3_reset(stmt);
        return sqlite3_changes(db_);
    }

    void executeScript(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw SqlError("SQLite: " + message);
        }
    }

    // IMMEDIATE takes the write lock at once, so a writer never fails half-way on a busy lock.
    void begin() override { execute(kBegin, {}); }
    void commit() override { execute(kCommit, {}); }
    void rollback() override {
        if (!sqlite3_get_autocommit(db_)) executeScript("ROLLBACK");
    }
    int64_t changeMark() override { return sqlite3_total_changes64(db_); }
    void savepoint() override { execute(kSavepoint, {}); }
    void releaseSavepoint() override { execute(kRelease, {}); }
    void rollbackToSavepoint() override { execute(kRollbackTo, {}); }

  private:
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::vector<int> indexOfParam;  // $n -> SQLite's parameter index
    };

    sqlite3_stmt* bind(const SqlStatement& statement, std::initializer_list<SqlValue> params) {
        if (prepared_.size() <= static_cast<size_t>(statement.id())) prepared_.resize(statement.id() + 1);
        Prepared& p = prepared_[statement.id()];
        if (!p.stmt) {
            if (sqlite3_prepare_v3(db_, statement.sql(), -1, SQLITE_PREPARE_PERSISTENT, &p.stmt, nullptr) !=
                SQLITE_OK)
                throw SqlError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
            int count = sqlite3_bind_parameter_count(p.stmt);
            p.indexOfParam.assign(count + 1, 0);
            for (int i = 1; i <= count; ++i) {
                const char* name = sqlite3_bind_parameter_name(p.stmt, i);
                int n = name && name[0] == '$' ? std::atoi(name + 1) : 0;
                if (n <= 0 || n > count) throw SqlError(std::string("bad placeholder in ") + statement.sql());
                p.indexOfParam[n] = i;
            }
        }
        if (params.size() + 1 != p.indexOfParam.size())
            throw SqlError(std::string("wrong parameter count for ") + statement.sql());
        int n = 1;
        for (const SqlValue& value : params) {
            int index = p.indexOfParam[n++];
            int rc;
            if (const auto* i = std::get_if<int64_t>(&value))
                rc = sqlite3_bind_int64(p.stmt, index, *i);
            else if (const auto* s = std::get_if<std::string>(&value))
                // Not copied: the value outlives the statement's steps (every caller steps and
                // resets it before returning, and every parameter is bound anew on each use).
                rc = sqlite3_bind_text(p.stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            else
                rc = sqlite3_bind_null(p.stmt, index);
            if (rc != SQLITE_OK) throw SqlError(std::string("SQLite bind: ") + sqlite3_errmsg(db_));
        }
        return p.stmt;
    }

    [[noreturn]] void fail(sqlite3_stmt* stmt) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        throw SqlError("SQLite: " + message);
    }

    sqlite3* db_ = nullptr;
    std::vector<Prepared> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::string& path, ConnectionUse use) {
    return std::make_unique<SqliteConnection>(path, use);
}

}  // namespace hr::server
