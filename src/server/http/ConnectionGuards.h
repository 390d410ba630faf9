#pragma once
// What the HTTP layer puts around RESTinio's connections, through the customisation points of
// its traits, so that a client cannot take the server down with connections alone:
//
// - ConnectionLimiter caps the connections open at once (beyond it clients wait in the listen
//   queue) and starts accepting again when an accept has stopped: RESTinio 0.6 drops a failed
//   accept's error (EMFILE, ENFILE, ENOBUFS) without accepting again, which left the server
//   deaf for good.
// - GuardedSocket and the parser callbacks bound the bytes held by request bodies still
//   arriving (one budget for the whole server, taken from a body's declared length before it is
//   read) and answer a request the parser refuses with the protocol's JSON error where the
//   stream still allows an answer; RESTinio itself closes such connections without one.
//
// All of it runs on the network threads; a thread's server, counters and current connection
// are found through thread-locals, since RESTinio builds these objects itself.

#include <restinio/all.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "server/api/ApiError.h"

namespace hr::server::http {

// Refused connections kept open for a moment per network thread (see GuardedSocket::shutdown):
// each takes a descriptor beyond the connection cap.
inline constexpr int kMaxLingeringPerThread = 16;

// What one server's network threads share.
struct ConnectionCounters {
    std::atomic<uint64_t> capReached{0};     // times an accept waited for a connection to close
    std::atomic<uint64_t> acceptsResumed{0};  // times a stopped accept was started again
    std::atomic<uint64_t> refused{0};         // requests answered by the HTTP layer itself
    std::atomic<int64_t> open{0};
    std::atomic<uint64_t> bodyBytesHeld{0};
    uint64_t bodyBytesLimit = UINT64_MAX;

    bool holdBody(uint64_t bytes);
    void releaseBody(uint64_t bytes) { bodyBytesHeld -= bytes; }
};

// Makes `counters` the current network thread's for as long as it lives (the thread's loop).
class ThreadCounters {
  public:
    explicit ThreadCounters(ConnectionCounters* counters);
    ~ThreadCounters();
    static ConnectionCounters* current();

  private:
    ConnectionCounters* previous_;
};

// ---- Connections at once, and accepting after an error ----

class ConnectionLimiter {
  public:
    using AcceptorCallback = restinio::connection_count_limits::impl::acceptor_callback_iface_t;

    ConnectionLimiter(restinio::not_null_pointer_t<AcceptorCallback> acceptor,
                      restinio::connection_count_limits::max_parallel_connections_t maxConnections,
                      restinio::connection_count_limits::max_active_accepts_t);
    ConnectionLimiter(const ConnectionLimiter&) = delete;

    // Called by RESTinio: a connection was made, one went, the acceptor wants the next one.
    void increment_parallel_connections() noexcept;
    void decrement_parallel_connections() noexcept;
    void accept_next(std::size_t index) noexcept;

    // Called every quarter second on the acceptor's thread with its listening socket: an
    // accept outstanding while clients wait in the queue over two checks has stopped.
    void checkAccepting(int listenFd);

    // The limiter RESTinio built last on this thread (it builds it inside the server).
    static ConnectionLimiter* lastBuilt();

  private:
    std::mutex mutex_;
    AcceptorCallback* acceptor_;
    ConnectionCounters* counters_;
    const std::size_t maxConnections_;
    std::size_t connections_ = 0;
    std::size_t acceptIndex_ = 0;
    bool accepting_ = false;  // an accept is outstanding
    bool waiting_ = false;    // the cap is reached; the next accept waits for a connection to go
    uint64_t progress_ = 0;   // accepts started, to tell a stopped accept from an idle one
    uint64_t progressAtCheck_ = 0;
    int stalledChecks_ = 0;
    double lastCapLog_ = -1e9;
};

// ---- Requests the parser refuses, and the bodies still arriving ----

// Per connection; shared with the answers of its requests, which may outlive it.
struct ConnectionState : std::enable_shared_from_this<ConnectionState> {
    explicit ConnectionState(ConnectionCounters* c) : counters(c) {}
    ~ConnectionState() { releaseBody(); }
    void releaseBody();

    ConnectionCounters* counters;  // null when made off a network thread
    uint64_t bodyBytesHeld = 0;
    int awaitingAnswers = 0;  // requests handed on and not answered yet
    int writesInFlight = 0;
    // The first bytes of the last read, which tell an unknown method from bytes that are no HTTP.
    std::array<char, 16> lastReadStart{};
    size_t lastReadLength = 0;

    // The connection whose read or write completion is running on this thread, if any.
    static ConnectionState* current();
};

// Set by the parser callbacks and the logger when a request is refused; the socket answers it
// with `kind`'s error as it is shut down, if nothing else is being answered on the connection.
void refuseRequest(ErrorKind kind, const char* message);

class GuardedSocket : public asio::ip::tcp::socket {
  public:
    using asio::ip::tcp::socket::basic_stream_socket;
    GuardedSocket(GuardedSocket&&) = default;
    GuardedSocket& operator=(GuardedSocket&&) = default;

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        const asio::mutable_buffer first = *asio::buffer_sequence_begin(buffers);
        asio::ip::tcp::socket::async_read_some(buffers, wrap(std::forward<Handler>(handler), first));
    }
    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        ++state()->writesInFlight;
        asio::ip::tcp::socket::async_write_some(buffers, wrap(std::forward<Handler>(handler), std::nullopt));
    }

    // What the connection's unfinished body held is free once the connection is closed.
    void close() {
        if (state_) state_->releaseBody();
        asio::ip::tcp::socket::close();
    }

    using asio::ip::tcp::socket::shutdown;
    // RESTinio shuts a connection down before closing it; a refused request is answered here.
    void shutdown(shutdown_type what, asio::error_code& ec);

  private:
    const std::shared_ptr<ConnectionState>& state();
    // `readInto`: the buffer a read fills; none for a write.
    template <class Handler>
    auto wrap(Handler&& handler, std::optional<asio::mutable_buffer> readInto) {
        auto executor = asio::get_associated_executor(handler, get_executor());
        return asio::bind_executor(
            executor, [s = state().get(), readInto, h = std::forward<Handler>(handler)](const asio::error_code& ec,
                                                                                       std::size_t n) mutable {
                // `h` holds the connection, and so this socket and its state, until it returns.
                if (!readInto) {
                    --s->writesInFlight;
                } else if (!ec) {
                    s->lastReadLength = std::min({n, readInto->size(), s->lastReadStart.size()});
                    std::memcpy(s->lastReadStart.data(), readInto->data(), s->lastReadLength);
                }
                CurrentConnection scope(s);
                h(ec, n);
            });
    }
    struct CurrentConnection {
        explicit CurrentConnection(ConnectionState* s);
        ~CurrentConnection();
        ConnectionState* previous;
    };

    std::shared_ptr<ConnectionState> state_;
};

// RESTinio's log, of which only the parser's errors are read: they say why a request was refused.
class RefusalLogger {
  public:
    template <class Builder>
    void trace(Builder&&) const noexcept {}
    template <class Builder>
    void info(Builder&&) const noexcept {}
    template <class Builder>
    void warn(Builder&&) const noexcept {}
    template <class Builder>
    void error(Builder&& builder) const {
        noteError(builder());
    }

  private:
    static void noteError(const std::string& message);
};

// The methods RESTinio knows, under a type of ours so that its parser callbacks can be ours.
struct HttpMethods : restinio::default_http_methods_t {};

// Each network thread runs a server of its own on its own io_context (see HttpServer.cpp).
struct Traits : restinio::traits_t<restinio::asio_timer_manager_t, RefusalLogger,
                                   restinio::default_request_handler_t, restinio::noop_strand_t, GuardedSocket> {
    using http_methods_mapper_t = HttpMethods;
    static constexpr bool use_connection_count_limiter = true;
};

// The answer to a refused request: a status line, the JSON error, and "Connection: close".
std::string refusalResponse(ErrorKind kind, const std::string& message);
std::string_view reasonPhrase(int status);

}  // namespace hr::server::http

namespace restinio {

template <>
struct connection_count_limit_types<hr::server::http::Traits> {
    using limiter_t = hr::server::http::ConnectionLimiter;
    using lifetime_monitor_t = connection_count_limits::connection_lifetime_monitor_t<limiter_t>;
};

namespace impl {
template <>
http_parser_settings create_parser_settings<hr::server::http::HttpMethods>() noexcept;
}  // namespace impl

}  // namespace restinio
