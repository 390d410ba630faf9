#pragma once
// Typed reads and writes of the backend's tables, over any SqlConnection.
//
// Every function is one or two prepared statements; callers decide the transaction. Times are
// Unix seconds unless a name says milliseconds.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/Statistics.h"
#include "server/storage/SqlConnection.h"

namespace hr::server::records {

struct Session {
    int64_t playerRef = 0;
    std::string playerId;
    std::string titleId;
    int64_t expiresAt = 0;
    bool banned = false;
};

struct Player {
    int64_t ref = 0;
    std::string playerId;
    std::string titleId;
    std::string displayName;
    int64_t lastLoginAt = 0;
    bool banned = false;
};

struct Login {
    int64_t playerRef = 0;
    std::string secretHash;
};

struct UserDataEntry {
    std::string key;
    std::string value;
    bool isPublic = false;
    int64_t updatedAtMs = 0;
};

struct StatisticDefinition {
    int64_t id = 0;  // the number its values are stored under
    std::string name;
    Aggregation aggregation = Aggregation::Last;
    ResetInterval interval = ResetInterval::Never;
    int64_t baseVersion = 0;
    int64_t periodStart = 0;
    int64_t versionAt(int64_t now) const { return currentVersion(baseVersion, interval, periodStart, now); }
};

struct StatisticValue {
    int64_t value = 0;
    int64_t reachOrder = 0;
};

struct LeaderboardRow {
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
};

// Sessions
std::optional<Session> findSession(SqlConnection& c, const std::string& ticketHash);
void insertSession(SqlConnection& c, const std::string& ticketHash, int64_t playerRef,
                   const std::string& titleId, int64_t expiresAt);
int64_t deleteSessionsExpiredBefore(SqlConnection& c, int64_t before);
void deleteSessionsOf(SqlConnection& c, int64_t playerRef);

// Players and their linked logins
std::optional<Login> findLogin(SqlConnection& c, const std::string& titleId, const std::string& kind,
                               const std::string& key);
// False when the login already exists (another process may have linked it a moment ago).
bool insertLogin(SqlConnection& c, const std::string& titleId, const std::string& kind,
                 const std::string& key, int64_t playerRef, const std::string& secretHash);
void updateLoginSecret(SqlConnection& c, const std::string& titleId, const std::string& kind,
                       const std::string& key, const std::string& secretHash);
int64_t insertPlayer(SqlConnection& c, const std::string& titleId, const std::string& playerId, int64_t now);
std::optional<Player> findPlayer(SqlConnection& c, int64_t playerRef);
std::optional<Player> findPlayerById(SqlConnection& c, const std::string& titleId,
                                     const std::string& playerId);
void touchLastLogin(SqlConnection& c, int64_t playerRef, int64_t now);
void setDisplayName(SqlConnection& c, int64_t playerRef, const std::string& name);
void setBanned(SqlConnection& c, int64_t playerRef, bool banned, const std::string& reason);

// User data: all of a player's keys in one record.
struct UserData {
    bool stored = false;  // false: the player never wrote any; version 0 without entries
    int64_t version = 0;
    std::vector<UserDataEntry> entries;
};
UserData findUserData(SqlConnection& c, int64_t playerRef);
// Stores `next` in place of `current`, as findUserData read it; false when another server
// process stored the player's data in between (read it again and start over).
bool replaceUserData(SqlConnection& c, int64_t playerRef, const UserData& current, const UserData& next);

// Title data
std::vector<std::pair<std::string, std::string>> listTitleData(SqlConnection& c, const std::string& titleId);
void setTitleData(SqlConnection& c, const std::string& titleId, const std::string& key,
                  const std::string& value);
void deleteTitleData(SqlConnection& c, const std::string& titleId, const std::string& key);

// Statistics. Every change of a definition changes the definitions' generation.
int64_t definitionsGeneration(SqlConnection& c);
std::optional<StatisticDefinition> findDefinition(SqlConnection& c, const std::string& titleId,
                                                  const std::string& name);
// Creates the definition unless it exists; either way returns what is stored.
StatisticDefinition ensureDefinition(SqlConnection& c, const std::string& titleId,
                                     const StatisticDefinition& fresh);
void updateDefinition(SqlConnection& c, const std::string& titleId, const StatisticDefinition& definition);
std::vector<StatisticDefinition> listDefinitions(SqlConnection& c, const std::string& titleId);
std::optional<StatisticValue> findValue(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef);
// Combines `written` with the stored value by `aggregation`, in one statement. A value that
// comes out as it was stays untouched and keeps its place among equals; false then.
bool writeValue(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef, Aggregation aggregation,
                int64_t written, int64_t reachOrder);
// The same, answering what is stored now when the value changed.
std::optional<StatisticValue> writeValueAndRead(SqlConnection& c, int64_t statisticId, int64_t version,
                                                int64_t playerRef, Aggregation aggregation, int64_t written,
                                                int64_t reachOrder);
// One value of a statistics call, for writeValues.
struct ValueToWrite {
    int64_t statisticId = 0;
    int64_t version = 0;
    Aggregation aggregation = Aggregation::Last;
    int64_t written = 0;
    int64_t reachOrder = 0;
};
// PostgreSQL only: every value of one player's call as writeValue would write each, in one
// statement, so that a call of eight statistics is one round trip instead of eight. Each
// statistic version may appear once. Sent without waiting for its outcome (executeLater): it
// travels with the transaction's next statement or its commit.
void writeValues(SqlConnection& c, int64_t playerRef, const std::vector<ValueToWrite>& values);
// Every player's value in one version, in no order.
std::vector<std::pair<int64_t, StatisticValue>> listValues(SqlConnection& c, int64_t statisticId, int64_t version);
// Ranked best first; equal values in the order they were reached.
std::vector<LeaderboardRow> leaderboardPage(SqlConnection& c, int64_t statisticId, int64_t version, int64_t offset,
                                            int64_t limit);
int64_t countEntries(SqlConnection& c, int64_t statisticId, int64_t version);
// The 0-based place of a stored value.
int64_t positionOf(SqlConnection& c, int64_t statisticId, int64_t version, int64_t playerRef, StatisticValue value);

}  // namespace hr::server::records
