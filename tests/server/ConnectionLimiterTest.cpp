// The connection cap and the restart of an accept that stopped, seen from the acceptor's side:
// RESTinio drops a failed accept (EMFILE and the like) without accepting again, so the limiter
// must notice clients waiting in the listen queue while no accept completes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/http/ConnectionGuards.h"

namespace hr::server::http {
namespace {

// Stands for RESTinio's acceptor: counts what the limiter asks of it and accepts nothing. (The
// interface has no virtual destructor; nothing is deleted through it.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct Acceptor final : ConnectionLimiter::AcceptorCallback {
    void call_accept_now(std::size_t) noexcept override { ++acceptsStarted; }
    void schedule_next_accept_attempt(std::size_t) noexcept override { ++acceptsScheduled; }
    int acceptsStarted = 0;
    int acceptsScheduled = 0;
};
#pragma GCC diagnostic pop

// A listening socket on loopback, and connections to it that nobody accepts.
struct Listener {
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = address.sin_port;
    }
    ~Listener() {
        for (int c : clients) ::close(c);
        ::close(fd);
    }
    void connectClient() {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = port;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        clients.push_back(c);
    }
    int fd;
    in_port_t port;
    std::vector<int> clients;
};

TEST(ConnectionLimiterTest, AnAcceptThatStoppedWithClientsWaitingIsStartedAgain) {
    Acceptor acceptor;
    Listener listener;
    ConnectionLimiter limiter(&acceptor, restinio::connection_count_limits::max_parallel_connections_t{10},
                              restinio::connection_count_limits::max_active_accepts_t{1});
    limiter.accept_next(0);
    ASSERT_EQ(acceptor.acceptsStarted, 1);
    // An idle server: the accept waits and nobody is queued; nothing is restarted.
    for (int i = 0; i < 4; ++i) limiter.checkAccepting(listener.fd);
    EXPECT_EQ(acceptor.acceptsStarted, 1);
    // A client waits and no accept completes over two checks: the accept failed unseen.
    listener.connectClient();
    limiter.checkAccepting(listener.fd);
    EXPECT_EQ(acceptor.acceptsStarted, 1);
    limiter.checkAccepting(listener.fd);
    EXPECT_EQ(acceptor.acceptsStarted, 2);
    // An accept that completes in between is progress, not a stall.
    limiter.accept_next(0);
    limiter.checkAccepting(listener.fd);
    EXPECT_EQ(acceptor.acceptsStarted, 3);
}

TEST(ConnectionLimiterTest, AtTheCapTheNextAcceptWaitsForAConnectionToClose) {
    Acceptor acceptor;
    Listener listener;
    ConnectionLimiter limiter(&acceptor, restinio::connection_count_limits::max_parallel_connections_t{2},
                              restinio::connection_count_limits::max_active_accepts_t{1});
    for (int i = 0; i < 2; ++i) {
        limiter.accept_next(0);
        limiter.increment_parallel_connections();
    }
    EXPECT_EQ(acceptor.acceptsStarted, 2);
    limiter.accept_next(0);  // the cap: no accept now
    EXPECT_EQ(acceptor.acceptsStarted, 2);
    listener.connectClient();
    for (int i = 0; i < 3; ++i) limiter.checkAccepting(listener.fd);  // waiting on purpose, not stalled
    EXPECT_EQ(acceptor.acceptsStarted, 2);
    limiter.decrement_parallel_connections();
    EXPECT_EQ(acceptor.acceptsScheduled, 1);
}

}  // namespace
}  // namespace hr::server::http
