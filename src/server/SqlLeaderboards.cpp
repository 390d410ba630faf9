// Leaderboards read from the database's ranking index, for PostgreSQL: every server process
// sharing the database sees the same order without telling the others anything.
#include "server/Leaderboards.h"

namespace hr::server {

namespace {

class SqlLeaderboards final : public Leaderboards {
  public:
    std::vector<records::LeaderboardRow> page(SqlConnection& c, int64_t statisticId, int64_t version,
                                              int64_t offset, int64_t limit) override {
        return records::leaderboardPage(c, statisticId, version, offset, limit);
    }
    int64_t count(SqlConnection& c, int64_t statisticId, int64_t version) override {
        return records::countEntries(c, statisticId, version);
    }
    std::optional<int64_t> placeOf(SqlConnection& c, int64_t statisticId, int64_t version,
                                   int64_t playerRef) override {
        auto stored = records::findValue(c, statisticId, version, playerRef);
        if (!stored) return std::nullopt;
        return records::positionOf(c, statisticId, version, playerRef, *stored);
    }
    bool tracks(int64_t, int64_t) override { return false; }
    void committed(const std::vector<CommittedValue>&) override {}
};

}  // namespace

std::unique_ptr<Leaderboards> makeSqlLeaderboards() {
    return std::make_unique<SqlLeaderboards>();
}

}  // namespace hr::server
