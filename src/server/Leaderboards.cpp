/*
 * Writes statistic values and collects in `changed` what tracked versions ended up storing. A
 * batch goes out as one statement only if nothing in it needs reading back; otherwise each value
 * takes the single-value path. The caller passes `changed` to committed() after its transaction
 * commits.
 */
#include "server/Leaderboards.h"

#include <set>

namespace hr::server {

void writeStatisticValue(Leaderboards& boards, SqlConnection& c, int64_t statisticId, int64_t version,
                         int64_t playerRef, Aggregation aggregation, int64_t written, int64_t reachOrder,
                         std::vector<CommittedValue>& changed) {
    // A tracked version is read back because the aggregation may store something other than
    // `written`; when no value comes back, nothing is reported.
    if (!boards.tracks(statisticId, version))
        records::writeValue(c, statisticId, version, playerRef, aggregation, written, reachOrder);
    else if (auto stored =
                 records::writeValueAndRead(c, statisticId, version, playerRef, aggregation, written, reachOrder))
        changed.push_back(CommittedValue{statisticId, version, playerRef, *stored});
}

void writeStatisticValues(Leaderboards& boards, SqlConnection& c, int64_t playerRef,
                          const std::vector<records::ValueToWrite>& values, std::vector<CommittedValue>& changed) {
    // One statement cannot write one row twice, so a call naming a statistic twice writes each
    // value alone, in the order given.
    std::set<std::pair<int64_t, int64_t>> versions;
    bool together = c.dialect() == SqlDialect::Postgres && !values.empty();
    // Stops at the first repeat or tracked version: (7,1) with (7,2) may go together, (7,1) twice
    // may not.
    for (size_t i = 0; together && i < values.size(); ++i)
        together = versions.emplace(values[i].statisticId, values[i].version).second &&
                   !boards.tracks(values[i].statisticId, values[i].version);
    // `changed` stays as it was, since no version here is tracked.
    if (together) return records::writeValues(c, playerRef, values);
    for (const auto& v : values)
        writeStatisticValue(boards, c, v.statisticId, v.version, playerRef, v.aggregation, v.written, v.reachOrder,
                            changed);
}

std::unique_ptr<Leaderboards> makeLeaderboards(Database& database) {
    return database.dialect() == SqlDialect::Postgres ? makeSqlLeaderboards() : makeMemoryLeaderboards(database);
}

}  // namespace hr::server
