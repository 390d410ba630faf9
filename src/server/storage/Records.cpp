/*
 * Holds the SQL for sessions, players, logins, user data, title data and statistics, and turns
 * result rows into the record structs the rest of the server works with. Each function borrows the
 * caller's connection, binds its parameters by position to one or more of the statement constants,
 * and reads the columns back by index, so a SELECT list and the code that reads it must change
 * together. No function begins or commits a transaction; the caller decides which calls belong to
 * one. Changes to statistic definitions also renew a generation number, by which caches notice
 * that their copy is old. Conditional writes report through the affected row count or an empty
 * result whether they took effect.
 */
#include "server/storage/Records.h"

#include <mutex>
#include <random>

#include "server/storage/UserDataFormat.h"

namespace hr::server::records {

namespace {

// Sessions
const SqlStatement kFindSession(
    "SELECT s.player_ref, p.player_id, s.title_id, s.expires_at, p.banned FROM sessions s "
    "JOIN players p ON p.id = s.player_ref WHERE s.ticket_hash = $1");
const SqlStatement kInsertSession(
    "INSERT INTO sessions (ticket_hash, player_ref, title_id, expires_at) VALUES ($1, $2, $3, $4)");
// The comparison is strict: a session that expires exactly at the given time is kept.
const SqlStatement kDeleteExpiredSessions("DELETE FROM sessions WHERE expires_at < $1");
const SqlStatement kDeleteSessionsOf("DELETE FROM sessions WHERE player_ref = $1");

// Players and logins
const SqlStatement kFindLogin(
    "SELECT player_ref, secret_hash FROM logins WHERE title_id = $1 AND kind = $2 AND login_key = $3");
// A login key that is already taken gives a row count of 0 instead of an error, which on
// PostgreSQL would abort the whole transaction. insertLogin turns that count into its result.
const SqlStatement kInsertLogin(
    "INSERT INTO logins (title_id, kind, login_key, player_ref, secret_hash) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (title_id, kind, login_key) DO NOTHING");
const SqlStatement kUpdateLoginSecret(
    "UPDATE logins SET secret_hash = $4 WHERE title_id = $1 AND kind = $2 AND login_key = $3");
// $3 is used twice, so a new player's last login equals the creation time. RETURNING hands back
// the generated key without a second query.
const SqlStatement kInsertPlayer(
    "INSERT INTO players (title_id, player_id, created_at, last_login_at) VALUES ($1, $2, $3, $3) RETURNING "
    "id");
const SqlStatement kFindPlayer(
    "SELECT id, player_id, title_id, display_name, last_login_at, banned FROM players WHERE id = $1");
// The title is part of the condition, so a player id that belongs to another title finds nothing.
const SqlStatement kFindPlayerById(
    "SELECT id, player_id, title_id, display_name, last_login_at, banned FROM players "
    "WHERE player_id = $1 AND title_id = $2");
const SqlStatement kTouchLastLogin("UPDATE players SET last_login_at = $2 WHERE id = $1");
const SqlStatement kSetDisplayName("UPDATE players SET display_name = $2 WHERE id = $1");
const SqlStatement kSetBanned("UPDATE players SET banned = $2, ban_reason = $3 WHERE id = $1");

// User data
const SqlStatement kFindUserData("SELECT data_version, entries FROM player_data WHERE player_ref = $1");
const SqlStatement kInsertUserData(
    "INSERT INTO player_data (player_ref, data_version, entries) VALUES ($1, $2, $3) "
    "ON CONFLICT (player_ref) DO NOTHING");
// $4 is the version the caller read before. If another writer has changed the row since, nothing
// matches and the count is 0.
const SqlStatement kUpdateUserData(
    "UPDATE player_data SET data_version = $2, entries = $3 WHERE player_ref = $1 AND data_version = $4");

// Title data
const SqlStatement kListTitleData(
    "SELECT data_key, value FROM title_data WHERE title_id = $1 ORDER BY data_key");
const SqlStatement kSetTitleData(
    "INSERT INTO title_data (title_id, data_key, value) VALUES ($1, $2, $3) "
    "ON CONFLICT (title_id, data_key) DO UPDATE SET value = excluded.value");
const SqlStatement kDeleteTitleData("DELETE FROM title_data WHERE title_id = $1 AND data_key = $2");

// Statistics
const SqlStatement kFindDefinition(
    "SELECT id, name, aggregation, reset_interval, base_version, period_start FROM statistic_definitions "
    "WHERE title_id = $1 AND name = $2");
// The first writer's definition stays; a later insert of the same name changes nothing, and
// ensureDefinition reads back what is stored.
const SqlStatement kInsertDefinition(
    "INSERT INTO statistic_definitions (title_id, name, aggregation, reset_interval, base_version, "
    "period_start) "
    "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (title_id, name) DO NOTHING");
const SqlStatement kUpdateDefinition(
    "UPDATE statistic_definitions SET aggregation = $3, reset_interval = $4, base_version = $5, period_start "
    "= $6 "
    "WHERE title_id = $1 AND name = $2");
const SqlStatement kListDefinitions(
    "SELECT id, name, aggregation, reset_interval, base_version, period_start FROM statistic_definitions "
    "WHERE title_id = $1 ORDER BY name");
const SqlStatement kDefinitionsGeneration("SELECT generation FROM statistic_definitions_generation");
const SqlStatement kNewDefinitionsGeneration("UPDATE statistic_definitions_generation SET generation = $1");
const SqlStatement kFindValue(
    "SELECT value, reach_order FROM statistic_values WHERE statistic_id = $1 AND version = $2 AND player_ref = $3");
// One statement per aggregation; its WHERE leaves a value that would come out the same alone.
#define HR_UPSERT_VALUE                                                             \
    "INSERT INTO statistic_values (statistic_id, version, player_ref, value, reach_order) " \
    "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (statistic_id, version, player_ref) "
// Skipping an equal value also keeps the old reach_order, so a player who reports the same score
// again does not fall behind others tied at that score.
#define HR_LAST_VALUE                                                        \
    HR_UPSERT_VALUE "DO UPDATE SET value = excluded.value, reach_order = excluded.reach_order " \
                    "WHERE excluded.value <> statistic_values.value"
// With 50 stored, writing 40 or 50 changes nothing, while 60 replaces both the value and its
// reach_order.
#define HR_MAX_VALUE                                                         \
    HR_UPSERT_VALUE "DO UPDATE SET value = excluded.value, reach_order = excluded.reach_order " \
                    "WHERE excluded.value > statistic_values.value"
// Sums stay within the 32-bit range the protocol carries; a sum held at its bound does not
// change when pushed further.
#define HR_SUM_VALUE                                                                  \
    HR_UPSERT_VALUE "DO UPDATE SET value = CASE "                                     \
                    "WHEN statistic_values.value + excluded.value > 2147483647 THEN 2147483647 "   \
                    "WHEN statistic_values.value + excluded.value < -2147483648 THEN -2147483648 " \
                    "ELSE statistic_values.value + excluded.value END, reach_order = excluded.reach_order " \
                    "WHERE excluded.value <> 0 AND (statistic_values.value < 2147483647 OR excluded.value < 0) " \
                    "AND (statistic_values.value > -2147483648 OR excluded.value > 0)"
// RETURNING costs SQLite a temporary table per statement, so only writes whose stored value
// is wanted ask for it.
#define HR_AND_READ " RETURNING value, reach_order"
// The three statements above as one, the aggregation given with each value (0 Last, 1 Max,
// 2 Sum). PostgreSQL's unnest turns the arrays into rows.
const SqlStatement kWriteValues(
    "WITH given AS (SELECT * FROM unnest($2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[], $6::int[]) "
    "AS g(statistic_id, version, value, reach_order, aggregation)) "
    "INSERT INTO statistic_values AS s (statistic_id, version, player_ref, value, reach_order) "
    "SELECT statistic_id, version, $1, value, reach_order FROM given "
    "ON CONFLICT (statistic_id, version, player_ref) DO UPDATE SET "
    "value = CASE WHEN (SELECT aggregation FROM given g WHERE g.statistic_id = excluded.statistic_id AND g.version = excluded.version) = 2 "
    "THEN LEAST(2147483647, GREATEST(-2147483648, s.value + excluded.value)) ELSE excluded.value END, "
    "reach_order = excluded.reach_order "
    "WHERE CASE (SELECT aggregation FROM given g WHERE g.statistic_id = excluded.statistic_id AND g.version = excluded.version) "
    "WHEN 0 THEN excluded.value <> s.value "
    "WHEN 1 THEN excluded.value > s.value "
    "ELSE excluded.value <> 0 AND (s.value < 2147483647 OR excluded.value < 0) "
    "AND (s.value > -2147483648 OR excluded.value > 0) END");
const SqlStatement kWriteLastValue(HR_LAST_VALUE);
const SqlStatement kWriteMaxValue(HR_MAX_VALUE);
const SqlStatement kWriteSumValue(HR_SUM_VALUE);
const SqlStatement kWriteLastValueAndRead(HR_LAST_VALUE HR_AND_READ);
const SqlStatement kWriteMaxValueAndRead(HR_MAX_VALUE HR_AND_READ);
const SqlStatement kWriteSumValueAndRead(HR_SUM_VALUE HR_AND_READ);
#undef HR_AND_READ
#undef HR_SUM_VALUE
#undef HR_MAX_VALUE
#undef HR_LAST_VALUE
#undef HR_UPSERT_VALUE
const SqlStatement kListValues(
    "SELECT player_ref, value, reach_order FROM statistic_values WHERE statistic_id = $1 AND version = $2");
// Highest value first; among equals the lower reach_order wins, then the lower player_ref, which
// makes the order total so that pages neither repeat nor skip a row of unchanged data. kCountAbove
// and kCountTiedBefore count by the same order, so a change here must be made there too. The
// offset is $3 and the limit $4, although LIMIT stands first in the text.
const SqlStatement kLeaderboardPage(
    "SELECT p.player_id, p.display_name, v.value FROM statistic_values v JOIN players p ON p.id = v.player_ref "
    "WHERE v.statistic_id = $1 AND v.version = $2 "
    "ORDER BY v.value DESC, v.reach_order, v.player_ref LIMIT $4 OFFSET $3");
const SqlStatement kCountEntries("SELECT COUNT(*) FROM statistic_values WHERE statistic_id = $1 AND version = $2");
const SqlStatement kCountAbove(
    "SELECT COUNT(*) FROM statistic_values WHERE statistic_id = $1 AND version = $2 AND value > $3");
// Counts the entries with the same value that the leaderboard lists earlier. Both final
// comparisons are strict, so the player's own row is not counted.
const SqlStatement kCountTiedBefore(
    "SELECT COUNT(*) FROM statistic_values WHERE statistic_id = $1 AND version = $2 AND value = $3 "
    "AND (reach_order < $4 OR (reach_order = $4 AND player_ref < $5))");

// Relies on the column order shared by kFindPlayer and kFindPlayerById: id, player_id, title_id,
// display_name, last_login_at, banned.
Player playerFrom(const SqlRow& r) {
    return Player{r.integer(0), r.text(1), r.text(2), r.text(3), r.integer(4), r.integer(5) != 0};
}

// Random rather than counted: a generation that a rolled-back transaction wrote is never
// written again, so no process can mistake other definitions for the ones it kept.
void changeDefinitionsGeneration(SqlConnection& c) {
    // One generator serves all connections and threads of the process. Its initialization is
    // thread-safe by the language, but drawing from it changes its state, hence the mutex.
    static std::mt19937_64 random(std::random_device{}());
    static std::mutex mutex;
    int64_t generation;
    {
        // Not held across the statement: another writer's transaction may hold the row it waits
        // for while that writer waits here.
        std::lock_guard lock(mutex);
        // The shift clears the top bit, so the 64-bit draw fits a signed column and is never
        // negative.
        generation = static_cast<int64_t>(random() >> 1);
    }
    // On PostgreSQL the update locks the generation's row until the caller's transaction ends,
    // which makes writers of definitions take turns.
    c.execute(kNewDefinitionsGeneration, {generation});
}

// Serves kFindDefinition and kListDefinitions, which select the same columns in the same order. An
// aggregation or interval text that does not parse is read as Last or Never instead of failing the
// whole read.
StatisticDefinition definitionFrom(const SqlRow& r) {
    StatisticDefinition d;
    d.id = r.integer(0);
    d.name = r.text(1);
    d.aggregation = parseAggregation(r.text(2)).value_or(Aggregation::Last);
    d.interval = parseResetInterval(r.text(3)).value_or(ResetInterval::Never);
    d.baseVersion = r.integer(4);
    d.periodStart = r.integer(5);
    return d;
}

}  // namespace

// An unknown ticket gives nullopt. Neither the expiry nor the ban is judged here: both come back
// in the session, and the caller must check them. The ban is read from the player's row at each
// lookup, so it also shows on sessions created before it.
std::optional<Session> findSession(SqlConnection& c, const std::string& ticketHash) {
    auto rows = c.query(kFindSession, {ticketHash});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return Session{r.integer(0), r.text(1), r.text(2), r.integer(3), r.integer(4) != 0};
}

void insertSession(SqlConnection& c, const std::string& ticketHash, int64_t playerRef,
                   const std::string& titleId, int64_t expiresAt) {
    c.execute(kInsertSession, {ticketHash, playerRef, titleId, expiresAt});
}

// Returns how many sessions were removed.
int64_t deleteSessionsExpiredBefore(SqlConnection& c, int64_t before) {
    return c.execute(kDeleteExpiredSessions, {before});
}

void deleteSessionsOf(SqlConnection& c, int64_t playerRef) {
    c.execute(kDeleteSessionsOf, {playerRef});
}

std::optional<Login> findLogin(SqlConnection& c, const std::string& titleId, const std::string& kind,
                               const std::string& key) {
    auto rows = c.query(kFindLogin, {titleId, kind, key});
    if (rows.empty()) return std::nullopt;
    return Login{rows.front().integer(0), rows.front().text(1)};
}

// Returns false when the title already has this kind and key. The existing login then keeps its
// player and secret, and a player row inserted beforehand for this login is not removed here.
bool insertLogin(SqlConnection& c, const std::string& titleId, const std::string& kind,
                 const std::string& key, int64_t playerRef, const std::string& secretHash) {
    return c.execute(kInsertLogin, {titleId, kind, key, playerRef, secretHash}) > 0;
}

void updateLoginSecret(SqlConnection& c, const std::string& titleId, const std::string& kind,
                       const std::string& key, const std::string& secretHash) {
    c.execute(kUpdateLoginSecret, {titleId, kind, key, secretHash});
}

// Returns the generated row id, which other tables store as player_ref; playerId is the separate
// public text id. If no row came back, at(0) throws.
int64_t insertPlayer(SqlConnection& c, const std::string& titleId, const std::string& playerId, int64_t now) {
    auto rows = c.query(kInsertPlayer, {titleId, playerId, now});
    return rows.at(0).integer(0);
}

std::optional<Player> findPlayer(SqlConnection& c, int64_t playerRef) {
    auto rows = c.query(kFindPlayer, {playerRef});
    if (rows.empty()) return std::nullopt;
    return playerFrom(rows.front());
}

std::optional<Player> findPlayerById(SqlConnection& c, const std::string& titleId,
                                     const std::string& playerId) {
    // The statement takes the player id as $1 and the title as $2, the reverse of this function's
    // parameters. Both are strings, so the compiler would not notice a swap.
    auto rows = c.query(kFindPlayerById, {playerId, titleId});
    if (rows.empty()) return std::nullopt;
    return playerFrom(rows.front());
}

void touchLastLogin(SqlConnection& c, int64_t playerRef, int64_t now) {
    c.execute(kTouchLastLogin, {playerRef, now});
}

void setDisplayName(SqlConnection& c, int64_t playerRef, const std::string& name) {
    c.execute(kSetDisplayName, {playerRef, name});
}

void setBanned(SqlConnection& c, int64_t playerRef, bool banned, const std::string& reason) {
    // The flag is stored as 1 or 0, and playerFrom and findSession read it back with a test
    // against 0. The reason is written in both cases, so lifting a ban replaces the earlier reason
    // as well.
    c.execute(kSetBanned, {playerRef, int64_t{banned ? 1 : 0}, reason});
}

// A player without a row gets a default UserData rather than an error. Pass the result unchanged
// to replaceUserData as current: its stored flag and version decide how the write is guarded.
UserData findUserData(SqlConnection& c, int64_t playerRef) {
    auto rows = c.query(kFindUserData, {playerRef});
    if (rows.empty()) return UserData{};
    SqlRow& row = rows.front();
    return UserData{true, row.integer(0), decodeUserData(row.takeText(1))};
}

// Optimistic write: it succeeds only if the row is still as current describes it. Say two writers
// both read version 7. The first stores version 8; the second still asks for data_version = 7,
// matches no row and gets false. For a player without a row, the insert does nothing if another
// writer inserted first, which also gives false. After false the caller has to read again and redo
// its change. next.version is stored as given, so the caller must have advanced it, or a later
// stale write would go unnoticed.
bool replaceUserData(SqlConnection& c, int64_t playerRef, const UserData& current, const UserData& next) {
    const std::string entries = encodeUserData(next.entries);
    if (!current.stored) return c.execute(kInsertUserData, {playerRef, next.version, entries}) > 0;
    return c.execute(kUpdateUserData, {playerRef, next.version, entries, current.version}) > 0;
}

std::vector<std::pair<std::string, std::string>> listTitleData(SqlConnection& c, const std::string& titleId) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : c.query(kListTitleData, {titleId})) out.emplace_back(r.text(0), r.text(1));
    return out;
}

void setTitleData(SqlConnection& c, const std::string& titleId, const std::string& key,
                  const std::string& value) {
    c.execute(kSetTitleData, {titleId, key, value});
}

// Deleting a key that does not exist changes nothing and is not reported.
void deleteTitleData(SqlConnection& c, const std::string& titleId, const std::string& key) {
    c.execute(kDeleteTitleData, {titleId, key});
}

// Caches compare this number with the one they saw when they read the definitions. Without a row
// it gives 0, and as kNewDefinitionsGeneration only updates, the table must already hold its row
// for changes to show.
int64_t definitionsGeneration(SqlConnection& c) {
    auto rows = c.query(kDefinitionsGeneration, {});
    return rows.empty() ? 0 : rows.front().integer(0);
}

std::optional<StatisticDefinition> findDefinition(SqlConnection& c, const std::string& titleId,
                                                  const std::string& name) {
    auto rows = c.query(kFindDefinition, {titleId, name});
    if (rows.empty()) return std::nullopt;
    return definitionFrom(rows.front());
}

// Returns the stored definition if there is one, even when its settings differ from fresh; fresh
// only supplies the values for a definition that does not exist yet.
StatisticDefinition ensureDefinition(SqlConnection& c, const std::string& titleId,
                                     const StatisticDefinition& fresh) {
    // The usual case ends here, without taking the generation's row or making caches read again.
    if (auto stored = findDefinition(c, titleId, fresh.name)) return *stored;
    // The generation's row first, as every change of a definition takes it: on PostgreSQL two
    // writers creating definitions at once otherwise each held a new definition's key and the
    // generation the other one wanted (a deadlock, one of them failed). Changed even if another
    // writer created the definition first, which only makes every cache read it again.
    changeDefinitionsGeneration(c);
    c.execute(kInsertDefinition, {titleId, fresh.name, std::string(aggregationName(fresh.aggregation)),
                                  std::string(resetIntervalName(fresh.interval)), fresh.baseVersion, fresh.periodStart});
    // Reads back instead of returning fresh, because the id is given by the database and another
    // writer's definition may have won the insert.
    return findDefinition(c, titleId, fresh.name).value_or(fresh);
}

// Finds the row by title and name; d.id is not used. The generation is changed before the
// definition, in the same order as in ensureDefinition, so that two writers cannot each hold what
// the other needs.
void updateDefinition(SqlConnection& c, const std::string& titleId, const StatisticDefinition& d) {
    changeDefinitionsGeneration(c);
    c.execute(kUpdateDefinition, {titleId, d.name, std::string(aggregationName(d.aggregation)),
                                  std::string(resetIntervalName(d.interval)), d.baseVersion, d.periodStart});
}

std::vector<StatisticDefinition> listDefinitions(SqlConnection& c, const std::string& titleId) {
    std::vector<StatisticDefinition> out;
    for (const auto& r : c.query(kListDefinitions, {titleId})) out.push_back(definitionFrom(r));
    return out;
}

// nullopt means that the player has no value in this version, which is different from a stored 0.
std::optional<StatisticValue> findValue(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef) {
    auto rows = c.query(kFindValue, {statisticId, version, playerRef});
    if (rows.empty()) return std::nullopt;
    return StatisticValue{rows.front().integer(0), rows.front().integer(1)};
}

namespace {
// Last and any aggregation not named here share the default, the same fallback that writeValues
// uses for its codes.
const SqlStatement& writeValueStatement(Aggregation aggregation, bool andRead) {
    switch (aggregation) {
        case Aggregation::Max:
            return andRead ? kWriteMaxValueAndRead : kWriteMaxValue;
        case Aggregation::Sum:
            return andRead ? kWriteSumValueAndRead : kWriteSumValue;
        default:
            return andRead ? kWriteLastValueAndRead : kWriteLastValue;
    }
}
}  // namespace

// Returns whether the stored value was inserted or changed. A Max write of 40 over a stored 50, or
// a Sum write of 0 onto an existing value, gives false. The first write inserts the value as it
// is, since the aggregation applies only when a row already exists.
bool writeValue(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef, Aggregation aggregation,
                int64_t written, int64_t reachOrder) {
    const SqlStatement& statement = writeValueStatement(aggregation, false);
    return c.execute(statement, {statisticId, version, playerRef, written, reachOrder}) > 0;
}

// Returns the value as it stands after the write: a Sum write of 5 onto 100 gives 105. nullopt
// means that the write left the row alone, not that no value exists; the caller must use findValue
// if it needs the stored one.
std::optional<StatisticValue> writeValueAndRead(SqlConnection& c, int64_t statisticId, int64_t version,
                                                int64_t playerRef, Aggregation aggregation, int64_t written,
                                                int64_t reachOrder) {
    const SqlStatement& statement = writeValueStatement(aggregation, true);
    auto rows = c.query(statement, {statisticId, version, playerRef, written, reachOrder});
    if (rows.empty()) return std::nullopt;
    return StatisticValue{rows.front().integer(0), rows.front().integer(1)};
}

// Writes many values of one player in a single statement, for PostgreSQL only because of unnest.
// It goes through executeLater, so no count comes back and a failure surfaces only at a later
// round trip on the connection. A pair of statistic and version may appear only once in values:
// PostgreSQL refuses to update a row twice in one INSERT, and the lookup of the aggregation
// expects a single match.
void writeValues(SqlConnection& c, int64_t playerRef, const std::vector<ValueToWrite>& values) {
    // PostgreSQL's array literals: {1,2,3}.
    auto array = [&values](auto field) {
        // The opening brace is already in the text, so a length above 1 means that an element
        // precedes. For 7 and 12 the text grows from "{" to "{7" to "{7,12" and is closed as
        // "{7,12}". No values give "{}", from which unnest makes no rows.
        std::string text = "{";
        for (const ValueToWrite& v : values) {
            if (text.size() > 1) text += ',';
            text += std::to_string(field(v));
        }
        return text + "}";
    };
    // unnest pairs the arrays by position, so each must go through values in the same order. For
    // statistic 3, version 0, written 5 and Sum, the arrays hold {3}, {0}, {5}, the reach order
    // and {2}; with 100 stored, the statement computes 105, which lies within the bounds, and
    // stores it.
    c.executeLater(kWriteValues,
                   {playerRef, array([](const ValueToWrite& v) { return v.statisticId; }),
                    array([](const ValueToWrite& v) { return v.version; }),
                    array([](const ValueToWrite& v) { return v.written; }),
                    array([](const ValueToWrite& v) { return v.reachOrder; }),
                    array([](const ValueToWrite& v) -> int64_t {
                        // These codes must agree with the CASE expressions in kWriteValues. Its
                        // value expression adds only for 2, and its WHERE treats whatever is not 0
                        // or 1 as a sum.
                        switch (v.aggregation) {
                            case Aggregation::Max:
                                return 1;
                            case Aggregation::Sum:
                                return 2;
                            default:
                                return 0;
                        }
                    })});
}

// Pairs each player_ref with its value, in no particular order, because the statement does not
// sort.
std::vector<std::pair<int64_t, StatisticValue>> listValues(SqlConnection& c, int64_t statisticId, int64_t version) {
    std::vector<std::pair<int64_t, StatisticValue>> out;
    for (const auto& r : c.query(kListValues, {statisticId, version}))
        out.emplace_back(r.integer(0), StatisticValue{r.integer(1), r.integer(2)});
    return out;
}

// The offset counts from 0. A page beyond the last entry is empty, and one that reaches past it is
// shorter than limit.
std::vector<LeaderboardRow> leaderboardPage(SqlConnection& c, int64_t statisticId, int64_t version, int64_t offset,
                                            int64_t limit) {
    std::vector<LeaderboardRow> out;
    for (const auto& r : c.query(kLeaderboardPage, {statisticId, version, offset, limit}))
        out.push_back(LeaderboardRow{r.text(0), r.text(1), r.integer(2)});
    return out;
}

int64_t countEntries(SqlConnection& c, int64_t statisticId, int64_t version) {
    // COUNT(*) returns a row even when nothing matches, so an empty leaderboard gives 0 and at(0)
    // does not throw.
    return c.query(kCountEntries, {statisticId, version}).at(0).integer(0);
}

// Returns the position counted from 0, so it can serve directly as an offset for leaderboardPage.
// With values 90, 80 and 80, whose reach orders are 5, 1 and 2, the last player has one entry
// above and one tied before, which gives position 2. The value passed in must be the one stored
// for the player, with its reach order; otherwise the result is the place such an entry would
// take, and the player's own row may be counted too.
int64_t positionOf(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef, StatisticValue value) {
    int64_t above = c.query(kCountAbove, {statisticId, version, value.value}).at(0).integer(0);
    int64_t tiedBefore =
        c.query(kCountTiedBefore, {statisticId, version, value.value, value.reachOrder, playerRef}).at(0).integer(0);
    return above + tiedBefore;
}

}  // namespace hr::server::records
