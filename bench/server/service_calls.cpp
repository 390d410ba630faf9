// The backend's calls without the network: BackendService::handle on a real SQLite file with a
// population of players, one benchmark per call of the game's traffic. Each reports the CPU the
// whole process spent per call (the writer thread included), which is what bounds throughput on
// the server's two cores, and the writer thread's alone, the one thread every write goes through;
// wall time per call shows whether the writer keeps up.
//
//   build/release/bench/server/hr_bench_service_calls [--benchmark_filter=Save]
//   HR_BENCH_PLAYERS=100000 build/release/bench/server/hr_bench_service_calls
//   HR_BENCH_WINDOW=4 build/release/bench/server/hr_bench_service_calls   (small batches)
//
// Under callgrind (valgrind --tool=callgrind ... --benchmark_filter=Save) it gives the
// instructions of one kind of call.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "GameTraffic.h"
#include "server/AdminOperations.h"
#include "server/BackendService.h"
#include "server/Crypto.h"
#include "server/GameTitleData.h"
#include "server/ServerTime.h"

namespace {

using namespace hr::server;
using namespace hr::bench;

const char* const kTitle = "LOAD";

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time the writer thread (named by Database) has run, from the scheduler's count.
double writerCpuSeconds() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != "hr-writer") continue;
        double nanoseconds = 0;
        std::ifstream(task.path() / "schedstat") >> nanoseconds;
        return nanoseconds * 1e-9;
    }
    return 0;
}

// Counts calls in flight so that a benchmark can keep the writer fed and wait for the rest.
class InFlight {
  public:
    void started() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return count_ < window_; });
        ++count_;
    }
    void finished(const Reply& reply) {
        std::lock_guard lock(mutex_);
        if (reply.status != 200) ++failures_;
        --count_;
        changed_.notify_all();
    }
    void drain() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return count_ == 0; });
    }
    int failures() const { return failures_; }

  private:
    // About what many connections keep waiting on the writer; HR_BENCH_WINDOW sets another, to
    // see the cost of the small batches a lightly loaded server commits.
    const int window_ = std::getenv("HR_BENCH_WINDOW") ? std::atoi(std::getenv("HR_BENCH_WINDOW")) : 512;
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    int failures_ = 0;
};

// One SQLite file with players who have logged in, saved and sent their statistics once.
class Population {
  public:
    static Population& instance() {
        static Population population;
        return population;
    }

    BackendService& service() { return *service_; }
    const std::string& ticket(size_t i) const { return tickets_[i % tickets_.size()]; }
    size_t size() const { return tickets_.size(); }
    int nextRound() { return ++round_; }

    // Runs a call to its answer, keeping up to a window of calls in flight.
    void call(const std::string& path, std::string body, const std::string& ticket) {
        const ApiCall c{.path = path, .body = body, .authorization = ticket};
        inFlight_.started();
        service_->handle(c, [this](Reply reply) { inFlight_.finished(reply); });
    }
    void drain() { inFlight_.drain(); }
    int failures() const { return inFlight_.failures(); }

  private:
    Population() {
        initCrypto();
        folder_ = std::filesystem::temp_directory_path() / ("hr-bench-service-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        settings_.database = (folder_ / "bench.sqlite").string();
        settings_.titles = {kTitle};
        settings_.rateLimitPerSecond = 1e9;
        settings_.rateLimitBurst = 1e9;
        database_ = std::make_unique<Database>(settings_.database, settings_.writeBatchMax);
        database_->writeAndWait([](SqlConnection& c) {
            const int64_t now = unixSecondsNow();
            for (int i = 0; i < 8; ++i) {
                const bool standing = i == 0 || i == 3;  // the wave reached and the total spend
                admin::defineStatistic(c, kTitle, kGameStatisticNames[i],
                                       standing ? Aggregation::Last : Aggregation::Sum,
                                       i == 0 ? ResetInterval::Month
                                       : i == 3 ? ResetInterval::Never
                                                : ResetInterval::Day,
                                       now, admin::DefineMode::Create);
            }
            seedGameTitleData(c, kTitle, now);  // what GetTitleData answers the game
        });
        service_ = std::make_unique<BackendService>(settings_, *database_);

        const char* env = std::getenv("HR_BENCH_PLAYERS");
        const size_t players = env ? std::strtoul(env, nullptr, 10) : 20000;
        tickets_.resize(players);
        for (size_t i = 0; i < players; ++i) {
            const std::string body = R"({"TitleId":"LOAD","AndroidDeviceId":"bench-)" + std::to_string(i) +
                                     R"(","CreateAccount":true})";
            const ApiCall login{.path = "/Client/LoginWithAndroidDeviceID", .body = body};
            inFlight_.started();
            service_->handle(login, [this, i](Reply reply) {
                auto data = nlohmann::json::parse(reply.body);
                tickets_[i] = data["data"]["SessionTicket"];
                inFlight_.finished(reply);
            });
        }
        drain();
        for (size_t i = 0; i < players; ++i) {
            call("/Client/UpdateUserData", saveBody(i, 0), tickets_[i]);
            call("/Client/UpdatePlayerStatistics", statisticsBody(i, 0), tickets_[i]);
            call("/Client/UpdatePlayerStatistics", tournamentBody(i, 0), tickets_[i]);
        }
        drain();
        // Setting up a large population takes a while; this also marks where the calls measured
        // begin, for a profiler started with the process.
        std::fprintf(stderr, "hr_bench_service_calls: %zu players ready\n", players);
    }

  public:
    ~Population() {
        service_.reset();
        database_.reset();
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
    ServerSettings settings_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<BackendService> service_;
    std::vector<std::string> tickets_;
    InFlight inFlight_;
    int round_ = 0;
};

enum class Call { Save, Time, TitleData, Statistics, Tournament };

void runCalls(benchmark::State& state, Call kind) {
    Population& population = Population::instance();
    std::mt19937 random(42);
    std::uniform_int_distribution<size_t> anyPlayer(0, population.size() - 1);
    const double cpuBefore = processCpuSeconds();
    const double writerBefore = writerCpuSeconds();
    for (auto _ : state) {
        const size_t player = anyPlayer(random);
        const std::string& ticket = population.ticket(player);
        switch (kind) {
            case Call::Save:
                population.call("/Client/UpdateUserData", saveBody(player, population.nextRound()),
                                ticket);
                break;
            case Call::Time:
                population.call("/Client/GetTime", "{}", ticket);
                break;
            case Call::TitleData:
                population.call("/Client/GetTitleData", "{}", ticket);
                break;
            case Call::Statistics:
                population.call("/Client/UpdatePlayerStatistics",
                                statisticsBody(player, population.nextRound()), ticket);
                break;
            case Call::Tournament:
                population.call("/Client/UpdatePlayerStatistics",
                                tournamentBody(player, population.nextRound()), ticket);
                break;
        }
    }
    population.drain();
    const double cpu = processCpuSeconds() - cpuBefore;
    state.counters["process_cpu_us"] =
        benchmark::Counter(cpu * 1e6 / static_cast<double>(state.iterations()));
    state.counters["writer_cpu_us"] = benchmark::Counter((writerCpuSeconds() - writerBefore) * 1e6 /
                                                         static_cast<double>(state.iterations()));
    if (population.failures() > 0) state.SkipWithError("some calls failed");
}

void BM_Save(benchmark::State& state) {
    runCalls(state, Call::Save);
}
void BM_GetTime(benchmark::State& state) {
    runCalls(state, Call::Time);
}
void BM_GetTitleData(benchmark::State& state) {
    runCalls(state, Call::TitleData);
}
void BM_Statistics(benchmark::State& state) {
    runCalls(state, Call::Statistics);
}
void BM_TournamentScore(benchmark::State& state) {
    runCalls(state, Call::Tournament);
}

}  // namespace

// Wall time matters: a write is done when its commit is, on the writer thread.
BENCHMARK(BM_Save)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GetTime)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GetTitleData)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Statistics)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TournamentScore)->UseRealTime()->MinTime(2.0);
