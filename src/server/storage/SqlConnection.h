#pragma once
// One connection to the database, the single interface both stores sit behind.
//
// Statements are written once with $1, $2 ... placeholders (both SQLite and PostgreSQL read that
// form), prepared on first use on each connection and kept; values are always bound, never
// pasted into the text. A connection is used by one thread at a time.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace hr::server {

enum class SqlDialect { Sqlite, Postgres };

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

struct SqlRow {
    std::vector<SqlValue> values;
    bool isNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(values.at(i)); }
    int64_t integer(size_t i) const;
    std::string text(size_t i) const;
    // The text, moved out of the row: for large values read once.
    std::string takeText(size_t i);
};

// A statement known to every connection; define them as static objects.
class SqlStatement {
  public:
    explicit SqlStatement(const char* sql);
    int id() const { return id_; }
    const char* sql() const { return sql_; }

  private:
    int id_;
    const char* sql_;
};

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A statement sent earlier without waiting (executeLater) failed, found when a later one waited
// for its answer; the later one did not run. Inside a transaction the transaction has failed.
struct SqlEarlierStatementFailed : SqlError {
    using SqlError::SqlError;
};

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect dialect() const = 0;

    virtual std::vector<SqlRow> query(const SqlStatement& statement,
                                      std::initializer_list<SqlValue> params) = 0;
    // The number of rows changed.
    virtual int64_t execute(const SqlStatement& statement, std::initializer_list<SqlValue> params) = 0;
    // A write whose outcome the caller does not read: it may be sent with whatever is sent
    // next and fail only then (SqlEarlierStatementFailed), at the latest at commit() or flush().
    virtual void executeLater(const SqlStatement& statement, std::initializer_list<SqlValue> params) {
        execute(statement, params);
    }
    // Waits until every statement sent so far has run; throws the failure of one that did not.
    virtual void flush() {}
    // Schema changes and transaction control: fixed texts without parameters.
    virtual void executeScript(const std::string& sql) = 0;

    virtual void begin() = 0;
    // Throws SqlEarlierStatementFailed, with the transaction still open for rollback(), when a
    // statement sent with executeLater failed; SqlError when the commit itself failed.
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // A count that grows whenever a statement may have changed rows: equal before and after a
    // step means the step changed nothing.
    virtual int64_t changeMark() = 0;
    // One nesting level inside a transaction, for undoing a single write of a batch.
    virtual void savepoint() = 0;
    virtual void releaseSavepoint() = 0;
    virtual void rollbackToSavepoint() = 0;
};

// What a connection is opened for. SQLite tunes the two apart (see SqliteConnection.cpp);
// PostgreSQL opens both alike.
enum class ConnectionUse { Writes, Reads };

// "postgres://..." or "postgresql://..." opens PostgreSQL; anything else is an SQLite file path.
std::unique_ptr<SqlConnection> openSqlConnection(const std::string& location,
                                                 ConnectionUse use = ConnectionUse::Writes);
bool isPostgresLocation(const std::string& location);

std::unique_ptr<SqlConnection> openSqlite(const std::string& path, ConnectionUse use = ConnectionUse::Writes);
std::unique_ptr<SqlConnection> openPostgres(const std::string& url);

}  // namespace hr::server
