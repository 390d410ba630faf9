// Simulated players against a running backend, at the game's traffic per player:
//   a save (UpdateUserData, ~8 KB, six keys) every 30 s,
//   GetTime and GetTitleData every 20 s,
//   the eight leaderboard statistics every 60 s,
//   the tournament score statistic every 30 s.
// Time can be compressed (--speedup) so that fewer simulated players give the same request
// rate; the mix stays the same. Latency is measured from when a call was due, not from when
// it could be sent, so a server that falls behind shows it.
//
//   hr_server_load --url http://127.0.0.1:8080 --title LOAD --players 20000 --speedup 6 --duration 30
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "GameTraffic.h"
#include "platform/net/ApiReply.h"
#include "platform/net/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using hr::net::HttpClient;
using hr::net::HttpResponse;
using namespace hr::bench;

struct Options {
    std::string url = "http://127.0.0.1:8080";
    std::string title = "LOAD";
    int players = 2000;
    double speedup = 1.0;
    double duration = 20.0;
    // Unless given: two rounds of the slowest call (every 60 simulated seconds). In the first
    // every player makes each kind of call once, and the server stores every row for the first
    // time, which costs more than replacing one; in the second it works off what that left
    // behind. The measured window then sees players who have played a while, whose saves and
    // statistics replace stored ones, as a live server's players mostly are.
    double warmup = -1;
    int threads = 8;
    int connections = 32;  // per load thread
    std::string
        only;  // one kind of call alone ("save", "time", "titledata", "stats", "tourn"), for profiling
    int serverPid = 0;  // when given, the server's CPU time over the measured window is reported
    double timelineStep = 0;  // when given, the calls' latency per step of this many seconds
    // When given, every measured call's latency in ms goes to this file, one a line, so that a
    // script running several loads at once can report the percentiles of all of them together.
    std::string latenciesFile;
};

enum Kind { Save, Time, TitleData, Statistics, TournamentScore, KindCount };
const char* kKindNames[KindCount] = {"UpdateUserData (save)", "GetTime", "GetTitleData",
                                     "UpdatePlayerStatistics (8)", "UpdatePlayerStatistics (tourn)"};
const double kPeriodSeconds[KindCount] = {30, 20, 20, 60, 30};
const char* const kKindFlags[KindCount] = {"save", "time", "titledata", "stats", "tourn"};  // for --only

struct Player {
    std::string ticket;
};

struct Results {
    std::vector<double> latencyMs[KindCount];
    std::vector<std::pair<double, double>> dueAndLatency;  // seconds into the window, ms; for --timeline
    uint64_t errors[KindCount] = {};
    std::map<int, uint64_t> errorsByStatus;  // 0: no answer in time
    uint64_t late = 0;
};

void wait(HttpClient& client, const std::atomic<bool>& stop) {
    while (client.pendingCount() > 0 && !stop) {
        if (client.poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// One thread's share of the players: log in, then run the schedule until `end`.
void runPlayers(const Options& o, int first, int count, Clock::time_point start,
                Clock::time_point measureFrom, Clock::time_point end, Results& results,
                std::atomic<int>& loggedIn) {
    HttpClient client(o.url);
    // Kept-alive connections, as game clients keep theirs between calls.
    client.setMaxConnectionsPerHost(o.connections);
    std::vector<Player> players(count);
    std::atomic<bool> never{false};
    for (int i = 0; i < count; ++i) {
        std::string body = R"({"TitleId":")" + o.title + R"(","AndroidDeviceId":"load-)" +
                           std::to_string(first + i) + R"(","CreateAccount":true})";
        client.postJson(
            "/Client/LoginWithAndroidDeviceID", body, {},
            [&, i](const HttpResponse& r) {
                auto reply = hr::net::readApiReply(r);
                if (reply.ok) players[i].ticket = reply.data["SessionTicket"];
                ++loggedIn;
            },
            std::chrono::seconds(60));
        if (client.pendingCount() >= 64) wait(client, never);
    }
    wait(client, never);

    // Every player's next call of each kind, the soonest first: scanning every player for due
    // calls after each answer took a fifth of the tool's CPU. Random phases, so that the players
    // do not all save in the same instant.
    struct Scheduled {
        double at;  // seconds from the start
        int player;
        int kind;
        bool operator>(const Scheduled& other) const { return at > other.at; }
    };
    std::priority_queue<Scheduled, std::vector<Scheduled>, std::greater<>> schedule;
    std::mt19937 random(first);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < KindCount; ++k) {
            const double phase = std::uniform_real_distribution<double>(0, kPeriodSeconds[k] / o.speedup)(random);
            if (!players[i].ticket.empty() && (o.only.empty() || o.only == kKindFlags[k]))
                schedule.push({phase, i, k});
        }

    // Calls that are due wait here, in the order they fell due, until a connection is free:
    // handed to libcurl all at once, thousands of queued transfers made each of its steps
    // slower than the calls came in, and the tool, not the server, fell behind.
    struct DueCall {
        int player;
        int kind;
        Clock::time_point due;
    };
    std::deque<DueCall> backlog;
    int round = 0;
    // Hands due calls to libcurl while it has a connection free; true when it sent any.
    auto sendFromBacklog = [&] {
        bool sent = false;
        while (!backlog.empty() && client.pendingCount() < static_cast<size_t>(o.connections)) {
            const DueCall call = backlog.front();
            backlog.pop_front();
            std::string path, body;
            switch (call.kind) {
                case Save:
                    path = "/Client/UpdateUserData", body = saveBody(first + call.player, ++round);
                    break;
                case Time:
                    path = "/Client/GetTime", body = "{}";
                    break;
                case TitleData:
                    path = "/Client/GetTitleData", body = "{}";
                    break;
                case Statistics:
                    path = "/Client/UpdatePlayerStatistics";
                    body = statisticsBody(first + call.player, ++round);
                    break;
                default:
                    path = "/Client/UpdatePlayerStatistics";
                    body = tournamentBody(first + call.player, ++round);
            }
            client.postJson(
                path, std::move(body), {{"X-Authorization", players[call.player].ticket}},
                [&results, &o, k = call.kind, due = call.due, measureFrom](const HttpResponse& r) {
                    if (due < measureFrom) return;
                    if (r.status != 200) {
                        ++results.errors[k];
                        ++results.errorsByStatus[r.status];
                        return;
                    }
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
                    results.latencyMs[k].push_back(ms);
                    if (o.timelineStep > 0)
                        results.dueAndLatency.emplace_back(
                            std::chrono::duration<double>(due - measureFrom).count(), ms);
                },
                std::chrono::seconds(30));
            sent = true;
        }
        return sent;
    };
    while (Clock::now() < end) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        while (!schedule.empty() && schedule.top().at <= now) {
            Scheduled call = schedule.top();
            schedule.pop();
            backlog.push_back({call.player, call.kind,
                               start + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(call.at))});
            call.at += kPeriodSeconds[call.kind] / o.speedup;
            schedule.push(call);
        }
        const double nextDue = schedule.empty() ? now + 0.005 : std::min(now + 0.005, schedule.top().at);
        const bool sent = sendFromBacklog();
        if (client.poll() > 0 || sent) continue;
        // Nothing moved: wait for an answer or the next call due, whichever comes first. The
        // tools share their cores with each other, and spinning through the players and
        // libcurl's transfers took most of them.
        const double idle = nextDue - std::chrono::duration<double>(Clock::now() - start).count();
        if (idle >= 0.001)
            client.waitForActivity(std::chrono::milliseconds(static_cast<int>(idle * 1000)));
        else if (idle > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    }
    // Calls that fell due inside the window but still wait for a connection are sent and
    // answered too, their latency counted from when they fell due: counting them as
    // unanswered reported a server that was merely behind as one that lost calls.
    while (!backlog.empty() || client.pendingCount() > 0) {
        const bool sent = sendFromBacklog();
        if (client.poll() == 0 && !sent) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// User plus system CPU seconds a process has used so far, from /proc; 0 if it cannot be read.
double cpuSecondsOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: count the fields after its closing one.
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::atof(field.c_str());
        if (i == 15) {
            system = std::atof(field.c_str());
            break;
        }
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    size_t index = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(index), v.end());
    return v[index];
}

// When in the window the slow calls fell due: a stall shows as a step or two with every call
// late, a server that cannot keep up as a backlog that grows (or drains) from step to step.
void printTimeline(const std::vector<Results>& results, const Options& o) {
    const size_t steps = static_cast<size_t>(o.duration / o.timelineStep) + 1;
    std::vector<std::vector<double>> perStep(steps);
    for (const auto& r : results)
        for (const auto& [due, ms] : r.dueAndLatency)
            perStep[std::min(steps - 1, static_cast<size_t>(std::max(0.0, due) / o.timelineStep))].push_back(ms);
    std::printf("%9s %8s %9s %9s %9s\n", "due at s", "calls", "p50 ms", "p99 ms", "max ms");
    for (size_t i = 0; i < steps; ++i) {
        auto& v = perStep[i];
        if (v.empty()) continue;
        const double worst = *std::max_element(v.begin(), v.end());
        std::printf("%9.2f %8zu %9.2f %9.2f %9.2f\n", static_cast<double>(i) * o.timelineStep, v.size(),
                    percentile(v, 0.5), percentile(v, 0.99), worst);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--url")
            o.url = value;
        else if (flag == "--title")
            o.title = value;
        else if (flag == "--players")
            o.players = std::atoi(value);
        else if (flag == "--speedup")
            o.speedup = std::atof(value);
        else if (flag == "--duration")
            o.duration = std::atof(value);
        else if (flag == "--warmup")
            o.warmup = std::atof(value);
        else if (flag == "--threads")
            o.threads = std::atoi(value);
        else if (flag == "--connections")
            o.connections = std::atoi(value);
        else if (flag == "--only")
            o.only = value;
        else if (flag == "--timeline")
            o.timelineStep = std::atof(value);
        else if (flag == "--server-pid")
            o.serverPid = std::atoi(value);
        else if (flag == "--latencies")
            o.latenciesFile = value;
        else {
            std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    if (o.warmup < 0) o.warmup = 120.0 / std::max(1.0, o.speedup);
    std::printf("players %d, speedup %.1f (each simulated player calls %.2f times a second), %d threads, "
                "warm-up %.0f s\n",
                o.players, o.speedup, o.speedup * 11.0 / 60.0, o.threads, o.warmup);

    std::atomic<int> loggedIn{0};
    std::vector<Results> results(o.threads);
    std::vector<std::thread> threads;
    // Everyone logs in first; the schedule starts together once all are in.
    const auto loginDeadline = Clock::now() + std::chrono::seconds(600);
    std::vector<Clock::time_point> starts;
    const auto start = Clock::now() + std::chrono::seconds(std::max(5, o.players / 2000 + 5));
    const auto measureFrom =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.warmup));
    const auto end =
        measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.duration));
    const int share = (o.players + o.threads - 1) / o.threads;
    for (int t = 0; t < o.threads; ++t) {
        int first = t * share;
        int count = std::max(0, std::min(share, o.players - first));
        threads.emplace_back(runPlayers, std::cref(o), first, count, start, measureFrom, end,
                             std::ref(results[t]), std::ref(loggedIn));
    }
    while (loggedIn < o.players && Clock::now() < loginDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Clock::now() > start)
        std::printf("warning: logins took longer than the setup time; the start is late\n");
    double cpuAtMeasureFrom = 0, cpuAtEnd = 0;
    if (o.serverPid) {
        std::this_thread::sleep_until(measureFrom);
        cpuAtMeasureFrom = cpuSecondsOf(o.serverPid);
        std::this_thread::sleep_until(end);
        cpuAtEnd = cpuSecondsOf(o.serverPid);
    }
    for (auto& t : threads) t.join();

    std::vector<double> all;
    uint64_t errors = 0;
    std::printf("%-32s %10s %9s %9s %9s %8s\n", "call", "requests", "p50 ms", "p99 ms", "p99.9 ms", "errors");
    for (int k = 0; k < KindCount; ++k) {
        std::vector<double> merged;
        uint64_t kindErrors = 0;
        for (auto& r : results) {
            merged.insert(merged.end(), r.latencyMs[k].begin(), r.latencyMs[k].end());
            kindErrors += r.errors[k];
        }
        errors += kindErrors;
        all.insert(all.end(), merged.begin(), merged.end());
        size_t n = merged.size();
        std::printf("%-32s %10zu %9.2f %9.2f %9.2f %8llu\n", kKindNames[k], n, percentile(merged, 0.5),
                    percentile(merged, 0.99), percentile(merged, 0.999),
                    static_cast<unsigned long long>(kindErrors));
    }
    if (!o.latenciesFile.empty()) {
        std::ofstream out(o.latenciesFile);
        for (double ms : all) out << ms << '\n';
    }
    std::map<int, uint64_t> errorsByStatus;
    for (auto& r : results)
        for (const auto& [status, count] : r.errorsByStatus) errorsByStatus[status] += count;
    for (const auto& [status, count] : errorsByStatus)
        std::printf("errors with HTTP status %d (0: no answer in time): %llu\n", status,
                    static_cast<unsigned long long>(count));
    const double rps = static_cast<double>(all.size() + errors) / o.duration;
    std::printf("%-32s %10zu %9.2f %9.2f %9.2f %8llu\n", "all", all.size(), percentile(all, 0.5),
                percentile(all, 0.99), percentile(all, 0.999), static_cast<unsigned long long>(errors));
    double perPlayer = 0;  // calls per simulated second of one player, for the kinds sent
    for (int k = 0; k < KindCount; ++k)
        if (o.only.empty() || o.only == kKindFlags[k]) perPlayer += 1.0 / kPeriodSeconds[k];
    std::printf("throughput: %.0f requests/s over %.0f s (target load %.0f requests/s)\n", rps, o.duration,
                o.players * o.speedup * perPlayer);
    if (o.serverPid) {
        const double cpu = cpuAtEnd - cpuAtMeasureFrom;
        std::printf("server CPU over the measured window: %.1f s, %.0f us per request, %.2f cores busy\n",
                    cpu, cpu * 1e6 / std::max(1.0, rps * o.duration), cpu / o.duration);
    }
    if (o.timelineStep > 0) printTimeline(results, o);
    return 0;
}
