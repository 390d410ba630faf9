/*
 * Turns result cells into integers or text whichever type the database returned, numbers the
 * statements, and picks the database by the location's prefix.
 */
#include "server/storage/SqlConnection.h"

#include <atomic>
#include <charconv>

namespace hr::server {

namespace {
// Constant-initialized, so static statements in other source files can draw ids during their own
// initialization.
std::atomic<int> g_nextStatementId{0};
}

// Ids count up from 0 because SqliteConnection indexes its prepared statements by them; the text
// is not copied and must outlive the statement.
SqlStatement::SqlStatement(const char* sql) : id_(g_nextStatementId++), sql_(sql) {}

int64_t SqlRow::integer(size_t i) const {
    const SqlValue& v = values.at(i);
    if (const auto* n = std::get_if<int64_t>(&v)) return *n;
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        // "12x" gives 12; text without a leading number, or one out of range, leaves 0.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

std::string SqlRow::text(size_t i) const {
    const SqlValue& v = values.at(i);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return {};
}

std::string SqlRow::takeText(size_t i) {
    // A second read of the same text cell finds a moved-from string.
    if (auto* s = std::get_if<std::string>(&values.at(i))) return std::move(*s);
    return text(i);
}

bool isPostgresLocation(const std::string& location) {
    // Searching back from position 0 tests the prefix alone.
    return location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<SqlConnection> openSqlConnection(const std::string& location, ConnectionUse use) {
    return isPostgresLocation(location) ? openPostgres(location) : openSqlite(location, use);
}

}  // namespace hr::server
