// The abusive client of the soak (soak.sh), beside the game's traffic from hr_server_load:
//   - new accounts as fast as --account-rate allows, from one address (127.0.0.2);
//   - --bodies connections that declare a body of --body-bytes and send only half of it, from
//     127.0.0.3, and one body a second declared far over any limit;
//   - idle connections up to --idle (the server's cap), from 127.0.0.4-127.0.0.7, each opened
//     again when the server closes it;
//   - and, as a well-behaved witness, --verify-players players who save a counter every few
//     seconds and remember what the server acknowledged; at the end each one's stored value must
//     be the last acknowledged one.
// It stops by itself after --minutes and exits 1 if an acknowledged save was lost.
//
//   hr_soak_abuser --port 8080 --title LOAD --minutes 30 --idle 9000
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/ApiReply.h"
#include "platform/net/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int port = 8080;
    std::string title = "LOAD";
    double minutes = 30;
    int idle = 9000;
    int bodies = 300;
    size_t bodyBytes = 1000000;
    double accountRate = 500;  // attempts per second
    int verifyPlayers = 100;
};

std::atomic<bool> stopping{false};

// A TCP connection to the server from a chosen loopback address, not blocking past `timeout`.
int connectFrom(const char* source, int port, std::chrono::milliseconds timeout = 2000ms) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1 ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) == 1) continue;
        }
        return false;
    }
    return true;
}

// One answer on a keep-alive connection: its status, or 0 when the connection failed.
int readStatus(int fd) {
    std::string in;
    char buffer[8192];
    size_t bodyNeeded = std::string::npos, headerEnd = std::string::npos;
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
            const auto at = in.find("Content-Length: ");
            bodyNeeded = at == std::string::npos ? 0 : std::strtoul(in.c_str() + at + 16, nullptr, 10);
        }
        if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + bodyNeeded)
            return in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) != 1) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        in.append(buffer, static_cast<size_t>(n));
    }
    return 0;
}

struct Counts {
    std::mutex mutex;
    std::map<std::string, uint64_t> byName;
    void add(const std::string& name, uint64_t n = 1) {
        std::lock_guard lock(mutex);
        byName[name] += n;
    }
};
Counts counts;

void newAccounts(const Options& o) {
    int fd = -1;
    uint64_t n = 0;
    const auto started = Clock::now();
    while (!stopping) {
        if (fd < 0 && (fd = connectFrom("127.0.0.2", o.port)) < 0) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        const std::string body = nlohmann::json{{"TitleId", o.title},
                                                {"AndroidDeviceId", "abuser-" + std::to_string(n++)},
                                                {"CreateAccount", true}}
                                     .dump();
        const std::string request = "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                    "application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        const int status = sendAll(fd, request) ? readStatus(fd) : 0;
        counts.add("new account answered " + std::to_string(status));
        if (status == 0) {
            ::close(fd);
            fd = -1;
        }
        // Paced to the rate from the start, so that a slow answer is not made up for by a burst.
        std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(static_cast<double>(n) / o.accountRate)));
    }
    if (fd >= 0) ::close(fd);
}

// Connections the server should close (a timeout, a refusal): each polled for its end, and
// replaced by `open` while the soak runs.
template <class Open>
void keepOpen(int target, const char* what, Open open) {
    std::vector<int> fds;
    char buffer[4096];
    while (!stopping) {
        // At most 50 new connections a round (250 a second): an abuser, not a flood of SYNs.
        for (int opened = 0; static_cast<int>(fds.size()) < target && opened < 50 && !stopping; ++opened) {
            const int fd = open();
            if (fd < 0) break;
            fds.push_back(fd);
            counts.add(std::string(what) + " opened");
        }
        std::vector<pollfd> watched;
        for (int fd : fds) watched.push_back({fd, POLLIN, 0});
        ::poll(watched.data(), watched.size(), 200);
        std::vector<int> still;
        for (const auto& p : watched) {
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                // An answer (a refusal) or the end: the server closes these either way.
                if (n > 0 && std::strncmp(buffer, "HTTP/1.1 ", 9) == 0)
                    counts.add(std::string(what) + " answered " + std::string(buffer + 9, 3));
                ::close(p.fd);
                counts.add(std::string(what) + " closed by the server");
                continue;
            }
            still.push_back(p.fd);
        }
        fds.swap(still);
    }
    for (int fd : fds) ::close(fd);
}

void hugeBodies(const Options& o) {
    const std::string head = "POST /Client/UpdateUserData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
    std::thread oversized([&] {
        while (!stopping) {
            const int fd = connectFrom("127.0.0.3", o.port);
            if (fd >= 0) {
                sendAll(fd, head + "Content-Length: 100000000\r\n\r\n");
                counts.add("body of 100 MB answered " + std::to_string(readStatus(fd)));
                ::close(fd);
            }
            std::this_thread::sleep_for(1s);
        }
    });
    keepOpen(o.bodies, "half-sent body", [&] {
        const int fd = connectFrom("127.0.0.3", o.port);
        if (fd >= 0 && !sendAll(fd, head + "Content-Length: " + std::to_string(o.bodyBytes) + "\r\n\r\n" +
                                        std::string(o.bodyBytes / 2, ' '))) {
            ::close(fd);
            return -1;
        }
        return fd;
    });
    oversized.join();
}

void idleConnections(const Options& o) {
    static const char* kSources[] = {"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"};
    int next = 0;
    keepOpen(o.idle, "idle connection", [&] { return connectFrom(kSources[next++ % 4], o.port, 200ms); });
}

// ---- The witness ----

struct Witness {
    std::string ticket;
    int64_t acknowledged = -1;  // the last counter the server said it stored
    bool inFlight = false;
};

hr::net::HttpResponse callAndWait(hr::net::HttpClient& client, const std::string& path, const nlohmann::json& body,
                                  const std::string& ticket) {
    hr::net::HttpResponse result;
    bool done = false;
    hr::net::HttpHeaders headers;
    if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
    client.postJson(path, body.dump(), headers, [&](const hr::net::HttpResponse& r) {
        result = r;
        done = true;
    });
    while (!done) {
        if (client.poll() == 0) std::this_thread::sleep_for(1ms);
    }
    return result;
}

bool witnessSaves(const Options& o) {
    hr::net::HttpClient client("http://127.0.0.1:" + std::to_string(o.port));
    client.setMaxConnectionsPerHost(8);
    std::vector<Witness> players(static_cast<size_t>(o.verifyPlayers));
    for (size_t i = 0; i < players.size(); ++i) {
        auto reply = hr::net::readApiReply(callAndWait(
            client, "/Client/LoginWithAndroidDeviceID",
            {{"TitleId", o.title}, {"AndroidDeviceId", "soak-witness-" + std::to_string(i)}, {"CreateAccount", true}},
            ""));
        if (!reply.ok) {
            std::printf("witness: login failed: %s\n", reply.errorMessage.c_str());
            return false;
        }
        players[i].ticket = reply.data["SessionTicket"];
    }
    // Each player saves the next value of its counter every 3 s, one call at a time.
    int64_t counter = 0;
    uint64_t acknowledged = 0, failed = 0;
    auto nextRound = Clock::now();
    while (!stopping) {
        if (Clock::now() >= nextRound) {
            nextRound += 3s;
            for (auto& p : players) {
                if (p.inFlight) continue;
                p.inFlight = true;
                const int64_t value = ++counter;
                client.postJson("/Client/UpdateUserData",
                                nlohmann::json{{"Data", {{"Counter", std::to_string(value)}}}}.dump(),
                                {{"X-Authorization", p.ticket}}, [&p, value, &acknowledged, &failed](const hr::net::HttpResponse& r) {
                                    p.inFlight = false;
                                    if (hr::net::readApiReply(r).ok) {
                                        p.acknowledged = value;
                                        ++acknowledged;
                                    } else {
                                        ++failed;
                                    }
                                });
            }
        }
        if (client.poll() == 0) std::this_thread::sleep_for(2ms);
    }
    while (client.pendingCount() > 0) {
        if (client.poll() == 0) std::this_thread::sleep_for(2ms);
    }
    uint64_t lost = 0;
    for (const auto& p : players) {
        auto reply = hr::net::readApiReply(callAndWait(client, "/Client/GetUserData", {{"Keys", {"Counter"}}}, p.ticket));
        const std::string stored = reply.ok && reply.data["Data"].contains("Counter")
                                       ? reply.data["Data"]["Counter"]["Value"].get<std::string>()
                                       : "";
        if (p.acknowledged >= 0 && stored != std::to_string(p.acknowledged)) ++lost;
    }
    std::printf("witness: %llu saves acknowledged, %llu failed, %llu players whose last acknowledged save is not "
                "what is stored\n",
                static_cast<unsigned long long>(acknowledged), static_cast<unsigned long long>(failed),
                static_cast<unsigned long long>(lost));
    return lost == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* v = argv[i + 1];
        if (flag == "--port") o.port = std::atoi(v);
        else if (flag == "--title") o.title = v;
        else if (flag == "--minutes") o.minutes = std::atof(v);
        else if (flag == "--idle") o.idle = std::atoi(v);
        else if (flag == "--bodies") o.bodies = std::atoi(v);
        else if (flag == "--body-bytes") o.bodyBytes = std::strtoul(v, nullptr, 10);
        else if (flag == "--account-rate") o.accountRate = std::atof(v);
        else if (flag == "--verify-players") o.verifyPlayers = std::atoi(v);
        else {
            std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    // Idle connections up to the server's cap need as many descriptors here.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    bool kept = true;
    std::thread witness([&] { kept = witnessSaves(o); });
    std::thread accounts(newAccounts, std::cref(o));
    std::thread bodies(hugeBodies, std::cref(o));
    std::thread idle(idleConnections, std::cref(o));
    std::this_thread::sleep_for(std::chrono::duration<double>(o.minutes * 60));
    stopping = true;
    accounts.join();
    bodies.join();
    idle.join();
    witness.join();
    std::printf("abuser: what the server answered\n");
    for (const auto& [name, n] : counts.byName) std::printf("  %-40s %10llu\n", name.c_str(), static_cast<unsigned long long>(n));
    return kept ? 0 : 1;
}
