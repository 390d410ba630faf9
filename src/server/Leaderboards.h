#pragma once
// The order of one statistic version's values for the leaderboard calls: best value first,
// equal values in the order they were reached (then by player, for a stable order).
//
// PostgreSQL, shared by several server processes, reads the order from its ranking index.
// SQLite is owned by one server process, which keeps the order in memory instead: a ranking
// index moves an entry on every change of a value, which for a call of eight statistics is
// some sixteen index pages to write on each commit, while the leaderboards are read seldom.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "server/storage/Database.h"
#include "server/storage/Records.h"

namespace hr::server {

// A stored value as a committed write left it.
struct CommittedValue {
    int64_t statisticId = 0;
    int64_t version = 0;
    int64_t playerRef = 0;
    records::StatisticValue stored;
};

class Leaderboards {
  public:
    virtual ~Leaderboards() = default;
    // Up to `limit` entries from the 0-based place `offset`.
    virtual std::vector<records::LeaderboardRow> page(SqlConnection& c, int64_t statisticId, int64_t version,
                                                      int64_t offset, int64_t limit) = 0;
    virtual int64_t count(SqlConnection& c, int64_t statisticId, int64_t version) = 0;
    // The 0-based place of the player's value; none when he has no value in this version.
    virtual std::optional<int64_t> placeOf(SqlConnection& c, int64_t statisticId, int64_t version,
                                           int64_t playerRef) = 0;
    // Asked on the writer thread: whether the writes of this version must tell committed()
    // what they stored.
    virtual bool tracks(int64_t statisticId, int64_t version) = 0;
    // Told on the writer thread, in commit order, of the values each commit changed.
    virtual void committed(const std::vector<CommittedValue>& values) = 0;
};

// Writes a statistic value on the writer as the leaderboards need it: when they keep its
// version, what was stored is added to `changed`, for committed() once the write's transaction
// has committed.
void writeStatisticValue(Leaderboards& boards, SqlConnection& c, int64_t statisticId, int64_t version,
                         int64_t playerRef, Aggregation aggregation, int64_t written, int64_t reachOrder,
                         std::vector<CommittedValue>& changed);

// The values of one statistics call of one player, each as writeStatisticValue writes it; on
// PostgreSQL, whose boards keep nothing, all in one statement.
void writeStatisticValues(Leaderboards& boards, SqlConnection& c, int64_t playerRef,
                          const std::vector<records::ValueToWrite>& values, std::vector<CommittedValue>& changed);

std::unique_ptr<Leaderboards> makeLeaderboards(Database& database);
std::unique_ptr<Leaderboards> makeSqlLeaderboards();
std::unique_ptr<Leaderboards> makeMemoryLeaderboards(Database& database);

}  // namespace hr::server
