#include "server/Leaderboards.h"

namespace hr::server {

void writeStatisticValue(Leaderboards& boards, SqlConnection& c, int64_t statisticId, int64_t version,
                         int64_t playerRef, Aggregation aggregation, int64_t written, int64_t reachOrder,
                         std::vector<CommittedValue>& changed) {
    if (!boards.tracks(statisticId, version))
        records::writeValue(c, statisticId, version, playerRef, aggregation, written, reachOrder);
    else if (auto stored =
                 records::writeValueAndRead(c, statisticId, version, playerRef, aggregation, written, reachOrder))
        changed.push_back(CommittedValue{statisticId, version, playerRef, *stored});
}

std::unique_ptr<Leaderboards> makeLeaderboards(Database& database) {
    return database.dialect() == SqlDialect::Postgres ? makeSqlLeaderboards() : makeMemoryLeaderboards(database);
}

}  // namespace hr::server
