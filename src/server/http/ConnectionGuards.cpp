#include "server/http/ConnectionGuards.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>

#include "platform/Log.h"
#include "server/api/Reply.h"

namespace hr::server::http {

namespace {

thread_local ConnectionCounters* tCounters = nullptr;
thread_local ConnectionLimiter* tLastLimiter = nullptr;
thread_local ConnectionState* tConnection = nullptr;

struct Refusal {
    ErrorKind kind;
    const char* message;
};
thread_local std::optional<Refusal> tRefusal;

// Keeps a refused connection open for a moment after RESTinio closes its descriptor, reading
// and dropping what the client still sends: closing a socket with unread bytes resets the
// connection, which can throw the answer away before the client has read it.
void lingerThenClose(const asio::any_io_executor& executor, int fd) {
    constexpr size_t kMaxDropped = 4 << 20;
    thread_local int lingering = 0;
    if (lingering >= kMaxLingeringPerThread) {  // beyond it the socket just closes
        ::close(fd);
        return;
    }
    struct Linger {
        Linger(const asio::any_io_executor& e, int fd) : descriptor(e, fd), timer(e) {}
        ~Linger() { --lingering; }
        asio::posix::stream_descriptor descriptor;
        asio::steady_timer timer;
        std::array<char, 16384> buffer;
        size_t dropped = 0;
    };
    ++lingering;
    auto linger = std::make_shared<Linger>(executor, fd);
    linger->timer.expires_after(std::chrono::seconds(2));
    linger->timer.async_wait([linger](const asio::error_code&) { linger->descriptor.close(); });
    struct Reader {
        std::shared_ptr<Linger> linger;
        void operator()(const asio::error_code& ec, size_t n) {
            linger->dropped += n;
            if (ec || linger->dropped > kMaxDropped) {
                linger->timer.cancel();
                return;
            }
            linger->descriptor.async_read_some(asio::buffer(linger->buffer), Reader{linger});
        }
    };
    Reader{linger}(asio::error_code{}, 0);
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool ConnectionCounters::holdBody(uint64_t bytes) {
    uint64_t held = bodyBytesHeld.load(std::memory_order_relaxed);
    do {
        if (held + bytes > bodyBytesLimit) return false;
    } while (!bodyBytesHeld.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

ThreadCounters::ThreadCounters(ConnectionCounters* counters) : previous_(tCounters) {
    tCounters = counters;
}

ThreadCounters::~ThreadCounters() {
    tCounters = previous_;
}

ConnectionCounters* ThreadCounters::current() {
    return tCounters;
}

// ---- ConnectionLimiter ----

ConnectionLimiter::ConnectionLimiter(restinio::not_null_pointer_t<AcceptorCallback> acceptor,
                                     restinio::connection_count_limits::max_parallel_connections_t maxConnections,
                                     restinio::connection_count_limits::max_active_accepts_t)
    : acceptor_(acceptor), counters_(tCounters), maxConnections_(maxConnections.value()) {
    tLastLimiter = this;
}

ConnectionLimiter* ConnectionLimiter::lastBuilt() {
    return tLastLimiter;
}

void ConnectionLimiter::increment_parallel_connections() noexcept {
    std::lock_guard lock(mutex_);
    accepting_ = false;
    ++connections_;
    if (counters_) ++counters_->open;
}

void ConnectionLimiter::decrement_parallel_connections() noexcept {
    std::optional<std::size_t> resume;
    {
        std::lock_guard lock(mutex_);
        --connections_;
        if (counters_) --counters_->open;
        if (waiting_ && connections_ < maxConnections_) {
            waiting_ = false;
            resume = acceptIndex_;
        }
    }
    // Posted: a connection may go from inside the acceptor's own work.
    if (resume) acceptor_->schedule_next_accept_attempt(*resume);
}

void ConnectionLimiter::accept_next(std::size_t index) noexcept {
    {
        std::lock_guard lock(mutex_);
        acceptIndex_ = index;
        ++progress_;
        if (connections_ >= maxConnections_) {
            waiting_ = true;
            accepting_ = false;
            if (counters_) ++counters_->capReached;
            const double now = steadySeconds();
            if (now - lastCapLog_ >= 10) {
                lastCapLog_ = now;
                Log::error("event=connection_cap_reached open=" + std::to_string(connections_) +
                           " hint=\"new clients wait until connections close; see --max-connections\"");
            }
            return;
        }
        accepting_ = true;
    }
    acceptor_->call_accept_now(index);
}

void ConnectionLimiter::checkAccepting(int listenFd) {
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        if (!accepting_ || progress_ != progressAtCheck_) {
            progressAtCheck_ = progress_;
            stalledChecks_ = 0;
            return;
        }
        pollfd waiting{listenFd, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) {
            stalledChecks_ = 0;
            return;
        }
        if (++stalledChecks_ < 2) return;
        stalledChecks_ = 0;
        index = acceptIndex_;
        ++progress_;
    }
    if (counters_) ++counters_->acceptsResumed;
    Log::error(
        "event=accept_resumed reason=\"clients waited while no accept ran (out of descriptors?)\" open=" +
        std::to_string(connections_));
    acceptor_->call_accept_now(index);
}

// ---- ConnectionState and GuardedSocket ----

void ConnectionState::releaseBody() {
    if (counters && bodyBytesHeld) counters->releaseBody(bodyBytesHeld);
    bodyBytesHeld = 0;
}

ConnectionState* ConnectionState::current() {
    return tConnection;
}

GuardedSocket::CurrentConnection::CurrentConnection(ConnectionState* s) : previous(tConnection) {
    tConnection = s;
}

GuardedSocket::CurrentConnection::~CurrentConnection() {
    tConnection = previous;
    tRefusal.reset();  // a refusal belongs to the completion that found it
}

const std::shared_ptr<ConnectionState>& GuardedSocket::state() {
    if (!state_) state_ = std::make_shared<ConnectionState>(tCounters);
    return state_;
}

void refuseRequest(ErrorKind kind, const char* message) {
    if (!tRefusal) tRefusal = Refusal{kind, message};
}

void GuardedSocket::shutdown(shutdown_type what, asio::error_code& ec) {
    std::optional<Refusal> refusal;
    refusal.swap(tRefusal);
    // Answered only when no other answer is owed or being written on this connection: the
    // client would take it for that one's.
    if (refusal && state_ && state_->awaitingAnswers == 0 && state_->writesInFlight == 0 && is_open()) {
        const std::string answer = refusalResponse(refusal->kind, refusal->message);
        if (::send(native_handle(), answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0 &&
            state_->counters)
            ++state_->counters->refused;
        asio::ip::tcp::socket::shutdown(shutdown_send, ec);
        if (const int copy = ::dup(native_handle()); copy >= 0) lingerThenClose(get_executor(), copy);
        return;
    }
    asio::ip::tcp::socket::shutdown(what, ec);
}

// ---- Refusals ----

namespace {

// "BREW /" is a method this server does not know; "\x16\x03" or "get /" is no HTTP at all.
bool startsWithMethodName(const ConnectionState* connection) {
    if (!connection) return false;
    size_t i = 0;
    while (i < connection->lastReadLength && connection->lastReadStart[i] >= 'A' && connection->lastReadStart[i] <= 'Z') ++i;
    return i > 0 && i < connection->lastReadLength && connection->lastReadStart[i] == ' ';
}

}  // namespace

void RefusalLogger::noteError(const std::string& message) {
    // "[connection:N] parser error HPE_NAME: description"; the parser callbacks below have
    // already said why when one of them refused.
    constexpr std::string_view kParserError = "parser error HPE_";
    const auto at = message.find(kParserError);
    if (at == std::string::npos) return;
    const std::string_view name = std::string_view(message).substr(at + kParserError.size());
    if (name.starts_with("INVALID_METHOD") && startsWithMethodName(tConnection))
        refuseRequest(ErrorKind::MethodNotImplemented, "The server does not know this request method.");
    else if (name.starts_with("HEADER_OVERFLOW"))
        refuseRequest(ErrorKind::HeadersTooLarge, "The request's header is too large.");
    else
        refuseRequest(ErrorKind::InvalidRequest, "The request is not valid HTTP.");
}

std::string_view reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Internal Server Error";
    }
}

std::string refusalResponse(ErrorKind kind, const std::string& message) {
    const Reply reply = errorReply(kind, message);
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(reasonPhrase(reply.status)) +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + reply.body;
}

namespace {

// RESTinio's parser callbacks, with the reason of each refusal noted and the bodies' bytes
// counted against the server's budget.
using restinio::impl::http_parser_ctx_t;

int onUrl(http_parser* parser, const char* at, size_t length) {
    const int rc = restinio::impl::restinio_url_cb(parser, at, length);
    if (rc != 0) refuseRequest(ErrorKind::UrlTooLong, "The request's path is too long.");
    return rc;
}

int onHeaderField(http_parser* parser, const char* at, size_t length) {
    const int rc = restinio::impl::restinio_header_field_cb(parser, at, length);
    if (rc != 0) refuseRequest(ErrorKind::HeadersTooLarge, "The request has too many or too large header fields.");
    return rc;
}

int onHeaderValue(http_parser* parser, const char* at, size_t length) {
    const int rc = restinio::impl::restinio_header_value_cb(parser, at, length);
    if (rc != 0) refuseRequest(ErrorKind::HeadersTooLarge, "The request has too many or too large header fields.");
    return rc;
}

bool holdBodyBytes(uint64_t bytes) {
    ConnectionState* connection = tConnection;
    if (!connection || !connection->counters || bytes == 0) return true;
    if (!connection->counters->holdBody(bytes)) {
        refuseRequest(ErrorKind::ServiceUnavailable,
                      "The server is receiving too many requests at once; try again in a moment.");
        return false;
    }
    connection->bodyBytesHeld += bytes;
    return true;
}

// Bodies up to this size (a save is some 8.5 KB) take nothing from the budget: each connection
// already has a read buffer of that size, so they add at most as much again.
constexpr uint64_t kUncountedBodyBytes = 16 * 1024;

uint64_t countedBytes(uint64_t bodySize) {
    return bodySize > kUncountedBodyBytes ? bodySize - kUncountedBodyBytes : 0;
}

int onHeadersComplete(http_parser* parser) {
    const auto* ctx = static_cast<const http_parser_ctx_t*>(parser->data);
    // A declared length is refused before any of the body is read, and otherwise held against
    // the budget at once: the parser makes room for all of it now.
    if (parser->content_length != ULLONG_MAX && parser->content_length > 0) {
        if (parser->content_length > ctx->m_limits.max_body_size()) {
            refuseRequest(ErrorKind::BodyTooLarge, "The request body is larger than the server accepts.");
            return -1;
        }
        if (!holdBodyBytes(countedBytes(parser->content_length))) return -1;
    }
    return restinio::impl::restinio_headers_complete_cb(parser);
}

int onBody(http_parser* parser, const char* at, size_t length) {
    // A chunked body has no declared length: its bytes are held as they come.
    if (parser->flags & F_CHUNKED) {
        const uint64_t before = static_cast<const http_parser_ctx_t*>(parser->data)->m_body.size();
        if (!holdBodyBytes(countedBytes(before + length) - countedBytes(before))) return -1;
    }
    const int rc = restinio::impl::restinio_body_cb(parser, at, length);
    if (rc != 0) refuseRequest(ErrorKind::BodyTooLarge, "The request body is larger than the server accepts.");
    return rc;
}

int onMessageComplete(http_parser* parser) {
    // The body is the request's now, which is answered without waiting for the client.
    if (ConnectionState* connection = tConnection) connection->releaseBody();
    return restinio::impl::restinio_message_complete_cb<HttpMethods>(parser);
}

}  // namespace

}  // namespace hr::server::http

namespace restinio::impl {

template <>
http_parser_settings create_parser_settings<hr::server::http::HttpMethods>() noexcept {
    http_parser_settings settings = create_parser_settings<default_http_methods_t>();
    settings.on_url = hr::server::http::onUrl;
    settings.on_header_field = hr::server::http::onHeaderField;
    settings.on_header_value = hr::server::http::onHeaderValue;
    settings.on_headers_complete = hr::server::http::onHeadersComplete;
    settings.on_body = hr::server::http::onBody;
    settings.on_message_complete = hr::server::http::onMessageComplete;
    return settings;
}

}  // namespace restinio::impl
