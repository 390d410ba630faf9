// Leaderboards kept in memory, for SQLite, whose database one server process owns.
//
// A statistic version's order is read from the table the first time a leaderboard of it is
// asked for, and from then on kept up to date from the writer's commits. The read runs on the
// writer, between the writes of its batch, so that no commit can fall between what it read
// and the first commit it is told of; until then that version's writes need not say what they
// stored. A batch that is run again runs the read again, over what the batch left by then.
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include "server/FlatHashMap.h"
#include "server/Leaderboards.h"

namespace hr::server {

namespace {

// Sorts best first: the higher value, then the one reached earlier, then the lower player.
using RankKey = std::tuple<int64_t, int64_t, int64_t>;  // (-value, reach order, player)

// A balanced tree that also knows every entry's place (order statistics).
using RankTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

// One statistic version's order.
struct Board {
    std::mutex mutex;
    RankTree order;
    FlatHashMap<int64_t, RankKey> keyOfPlayer;

    // A player's entry becomes his latest stored value; the same value again changes nothing.
    void put(int64_t playerRef, const records::StatisticValue& stored) {
        const RankKey key{-stored.value, stored.reachOrder, playerRef};
        auto [slot, inserted] = keyOfPlayer.tryEmplace(playerRef, key);
        if (!inserted) {
            order.erase(*slot);
            *slot = key;
        }
        order.insert(key);
    }
};

// Held while this process serves the database: a second server on the same file would write
// values this one's boards never hear of.
class ServingLock {
  public:
    explicit ServingLock(const std::string& databasePath) {
        const std::string path = databasePath + ".server-lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) throw SqlError("cannot open " + path + ": " + std::strerror(errno));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            throw SqlError("another server process is serving " + databasePath +
                           "; an SQLite database is served by one process (several share a PostgreSQL database)");
        }
    }
    ~ServingLock() { ::close(fd_); }
    ServingLock(const ServingLock&) = delete;
    ServingLock& operator=(const ServingLock&) = delete;

  private:
    int fd_ = -1;
};

class MemoryLeaderboards final : public Leaderboards {
  public:
    explicit MemoryLeaderboards(Database& database) : db_(database), servingLock_(database.location()) {}

    std::vector<records::LeaderboardRow> page(SqlConnection& c, int64_t statisticId, int64_t version,
                                              int64_t offset, int64_t limit) override {
        std::vector<std::pair<int64_t, int64_t>> entries;  // (player, value)
        {
            auto board = boardOf(statisticId, version);
            std::lock_guard lock(board->mutex);
            if (offset < static_cast<int64_t>(board->order.size()))
                for (auto it = board->order.find_by_order(static_cast<size_t>(offset));
                     it != board->order.end() && static_cast<int64_t>(entries.size()) < limit; ++it)
                    entries.emplace_back(std::get<2>(*it), -std::get<0>(*it));
        }
        std::vector<records::LeaderboardRow> rows;
        rows.reserve(entries.size());
        for (const auto& [playerRef, value] : entries) {
            auto player = records::findPlayer(c, playerRef);
            rows.push_back(records::LeaderboardRow{player ? player->playerId : std::string(),
                                                   player ? player->displayName : std::string(), value});
        }
        return rows;
    }

    int64_t count(SqlConnection&, int64_t statisticId, int64_t version) override {
        auto board = boardOf(statisticId, version);
        std::lock_guard lock(board->mutex);
        return static_cast<int64_t>(board->order.size());
    }

    std::optional<int64_t> placeOf(SqlConnection&, int64_t statisticId, int64_t version,
                                   int64_t playerRef) override {
        auto board = boardOf(statisticId, version);
        std::lock_guard lock(board->mutex);
        const RankKey* key = board->keyOfPlayer.find(playerRef);
        if (!key) return std::nullopt;
        return static_cast<int64_t>(board->order.order_of_key(*key));
    }

    bool tracks(int64_t statisticId, int64_t version) override { return existingBoard(statisticId, version) != nullptr; }

    void committed(const std::vector<CommittedValue>& values) override {
        for (const CommittedValue& v : values) {
            auto board = existingBoard(v.statisticId, v.version);
            if (!board) continue;  // let go since the write
            std::lock_guard lock(board->mutex);
            board->put(v.playerRef, v.stored);
        }
    }

  private:
    using BoardKey = std::pair<int64_t, int64_t>;  // (statistic, version)

    std::shared_ptr<Board> existingBoard(int64_t statisticId, int64_t version) {
        std::lock_guard lock(boardsMutex_);
        auto it = boards_.find({statisticId, version});
        return it == boards_.end() ? nullptr : it->second;
    }

    // The board, read from the table on the writer if it was not yet.
    std::shared_ptr<Board> boardOf(int64_t statisticId, int64_t version) {
        if (auto board = existingBoard(statisticId, version)) return board;
        std::shared_ptr<Board> read, readHere;
        try {
            db_.writeAndWait([&](SqlConnection& w) {
                // Another call may have had the board read just before.
                auto found = existingBoard(statisticId, version);
                if (found && found != readHere) {
                    read = found;
                    return;
                }
                readHere = std::make_shared<Board>();
                for (const auto& [playerRef, value] : records::listValues(w, statisticId, version))
                    readHere->put(playerRef, value);
                install(statisticId, version, readHere);
                read = readHere;
            });
        } catch (...) {
            // The batch did not commit, so what the read saw of it may never have been.
            if (readHere) forget(statisticId, version, readHere);
            throw;
        }
        return read;
    }

    void forget(int64_t statisticId, int64_t version, const std::shared_ptr<Board>& board) {
        std::lock_guard lock(boardsMutex_);
        auto it = boards_.find({statisticId, version});
        if (it != boards_.end() && it->second == board) boards_.erase(it);
    }

    // From here on the writes of this version tell what they stored. Versions more than one
    // behind the statistic's newest board are let go (last week's board is still asked for,
    // older ones seldom) and read again if asked for.
    void install(int64_t statisticId, int64_t version, std::shared_ptr<Board> board) {
        std::lock_guard lock(boardsMutex_);
        boards_[{statisticId, version}] = std::move(board);
        auto end = boards_.upper_bound({statisticId, INT64_MAX});
        const int64_t newest = std::prev(end)->first.second;
        for (auto it = boards_.lower_bound({statisticId, INT64_MIN}); it != end;) {
            const bool stale = it->first.second < newest - 1 && it->first.second != version;
            it = stale ? boards_.erase(it) : std::next(it);
        }
    }

    Database& db_;
    ServingLock servingLock_;
    std::mutex boardsMutex_;
    std::map<BoardKey, std::shared_ptr<Board>> boards_;
};

}  // namespace

std::unique_ptr<Leaderboards> makeMemoryLeaderboards(Database& database) {
    return std::make_unique<MemoryLeaderboards>(database);
}

}  // namespace hr::server
