// The leaderboards SQLite's server keeps in memory: the first read of a board (on the writer,
// so every write queued behind it waits that long), its memory, and the reads after it.
//
//   HR_BENCH_PLAYERS=100000 build/release/bench/server/hr_bench_leaderboards
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include "server/Leaderboards.h"
#include "server/storage/Database.h"
#include "server/storage/Records.h"

namespace {

using namespace hr::server;

// Must match the id and base_version of the row the Board constructor inserts, since values are
// written and read under these two keys.
constexpr int64_t kStatistic = 1;
constexpr int64_t kVersion = 0;

// Bytes in use in malloc's arenas across the whole process, so a difference of two readings also
// takes in what other threads allocate between them.
double heapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A database whose one statistic has a value for every player, as after a day of play.
class Board {
  public:
    // Built on the first call and then shared by both benchmarks, which call it before their timed
    // loops so that filling the database is not measured.
    static Board& instance() {
        static Board board;
        return board;
    }
    Database& database() { return *db_; }
    int64_t players() const { return players_; }

  private:
    Board() {
        // The process id keeps runs going on at the same time out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() / ("hr-bench-leaderboards-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        db_ = std::make_unique<Database>((folder_ / "bench.sqlite").string());
        const char* env = std::getenv("HR_BENCH_PLAYERS");
        players_ = env ? std::strtol(env, nullptr, 10) : 100000;
        db_->writeAndWait([this](SqlConnection& c) {
            c.executeScript(
                "INSERT INTO statistic_definitions (id, title_id, name, aggregation, reset_interval, base_version, "
                "period_start) VALUES (1, 'T', 'Wave', 'Max', 'Never', 0, 0)");
            // The fixed seed gives the same waves on every run. With 100000 players over 20000
            // possible waves, about five share each value, so the board holds many ties.
            std::mt19937 random(7);
            std::uniform_int_distribution<int64_t> wave(1, 20000);
            for (int64_t i = 0; i < players_; ++i) {
                const int64_t ref = records::insertPlayer(c, "T", "player-" + std::to_string(i), 0);
                records::writeValue(c, kStatistic, kVersion, ref, Aggregation::Max, wave(random), i);
            }
        });
    }
    ~Board() {
        // The database must close its file before the folder under it is removed.
        db_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<Database> db_;
    int64_t players_ = 0;
};

void BM_FirstRead(benchmark::State& state) {
    Board& board = Board::instance();
    double megabytes = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        // A new set of boards each time starts with nothing loaded, so the count below has to
        // build the board from the database.
        auto boards = makeMemoryLeaderboards(board.database());
        const int64_t count =
            board.database().read([&](SqlConnection& c) { return boards->count(c, kStatistic, kVersion); });
        // Read while the boards are still alive, so the difference includes what they hold; the
        // last iteration's figure is the one reported.
        megabytes = heapMegabytes() - before;
        benchmark::DoNotOptimize(count);
        // Freeing the board is left out of the time.
        state.PauseTiming();
        boards.reset();
        state.ResumeTiming();
    }
    state.counters["players"] = static_cast<double>(board.players());
    state.counters["board_MB"] = megabytes;
}

void BM_AroundAPlayer(benchmark::State& state) {
    Board& board = Board::instance();
    auto boards = makeMemoryLeaderboards(board.database());
    std::mt19937 random(11);
    // These numbers are passed as player refs, which relies on insertPlayer numbering the players
    // of a new database from 1 upwards.
    std::uniform_int_distribution<int64_t> anyPlayer(1, board.players());
    // The whole loop runs inside one read, so the cost of entering a read is not added to each
    // lookup.
    board.database().read([&](SqlConnection& c) {
        for (auto _ : state) {
            const auto place = boards->placeOf(c, kStatistic, kVersion, anyPlayer(random));
            // A player with no place falls back to the page at place 0.
            benchmark::DoNotOptimize(boards->page(c, kStatistic, kVersion, place.value_or(0), 9));
        }
    });
}

}  // namespace

// A fixed count, because each iteration loads the whole board again.
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AroundAPlayer)->Unit(benchmark::kMicrosecond);
