#include "server/HttpServer.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <thread>

#include "platform/Log.h"
#include "server/BackendService.h"
#include "server/Crypto.h"
#include "server/DatabaseFiles.h"
#include "server/Metrics.h"
#include "server/ServerTime.h"
#include "server/TlsContext.h"
#include "server/WebRoot.h"
#include "server/http/ConnectionGuards.h"
#include "server/http/TlsTraits.h"
#include "server/storage/Database.h"

namespace hr::server {

namespace {

// Each network thread runs a server of its own on its own io_context, so a connection's work
// never hops between threads and needs no strand; the threads share the port (SO_REUSEPORT) and
// the kernel spreads the connections over them. One io_context run by several threads cost a
// thread wake-up or two per request. The traits (http/ConnectionGuards.h) add the connection cap
// and the answers to requests the parser refuses.
using http::Traits;
using http::TlsTraits;
using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Descriptors kept for everything but connections: database files and connections, the log,
// the event loops; and each network thread's refused connections that linger.
constexpr size_t kReservedDescriptors = 64;

size_t connectionCap(const ServerSettings& settings) {
    rlimit limit{};
    size_t cap = settings.maxConnections;
    const size_t reserved = kReservedDescriptors + http::kMaxLingeringPerThread * settings.ioThreads;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const size_t soft = limit.rlim_cur;
        const size_t room = soft > reserved * 2 ? soft - reserved : soft / 2;
        if (room < cap) {
            Log::info("event=connection_cap_lowered cap=" + std::to_string(room) +
                      " descriptor_limit=" + std::to_string(soft));
            cap = room;
        }
    }
    return std::max<size_t>(cap, 1);
}

asio::ip::address plainAddress(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address;
}

// The client's address as a number for the limits: an IPv4 address, or an IPv6 address's
// first 64 bits (one host or network usually holds a whole /64), marked apart from IPv4 ones.
uint64_t addressKey(const asio::ip::address& address) {
    if (address.is_v4()) return address.to_v4().to_uint();
    const auto bytes = address.to_v6().to_bytes();
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = key << 8 | bytes[i];
    return key | (uint64_t{1} << 63);
}

// 127.0.0.1 and ::1, from which a reverse proxy on the same machine connects: limits per
// address would limit every player together there. Other loopback addresses are clients.
bool isLocalProxyAddress(const asio::ip::address& address) {
    return address.is_v4() ? address.to_v4() == asio::ip::address_v4::loopback() : address.to_v6().is_loopback();
}

// The client behind a trusted proxy: the last address in X-Forwarded-For that is not one of
// the trusted proxies (those before it were written by the client and prove nothing).
std::optional<asio::ip::address> forwardedClient(std::string_view header, const std::set<std::string>& trusted) {
    while (!header.empty()) {
        const size_t comma = header.rfind(',');
        std::string_view item = comma == std::string_view::npos ? header : header.substr(comma + 1);
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        asio::error_code ec;
        const auto address = asio::ip::make_address(std::string(item), ec);
        if (ec) return std::nullopt;
        if (!trusted.count(plainAddress(address).to_string())) return plainAddress(address);
    }
    return std::nullopt;
}

void send(const restinio::request_handle_t& req, int status, std::string body, const char* contentType) {
    req
        ->create_response(restinio::http_status_line_t(
            restinio::http_status_code_t{static_cast<std::uint16_t>(status)}, std::string(http::reasonPhrase(status))))
        .append_header(restinio::http_field::content_type, contentType)
        .set_body(std::move(body))
        .done();
}

// A file of the game's page, compressed when the browser takes gzip. The page runs threads,
// which browsers allow only to a page isolated from other origins (the two Cross-Origin headers).
void sendWebFile(const restinio::request_handle_t& req, const WebRoot::File& file) {
    const std::string* accepted = req->header().try_get_field(restinio::http_field::accept_encoding);
    const bool gzip = !file.gzipped.empty() && accepted && accepted->find("gzip") != std::string::npos;
    auto response = req->create_response();
    response.append_header(restinio::http_field::content_type, file.contentType)
        .append_header(restinio::http_field::cache_control, "no-cache")
        .append_header("Cross-Origin-Opener-Policy", "same-origin")
        .append_header("Cross-Origin-Embedder-Policy", "require-corp")
        .append_header(restinio::http_field::vary, "Accept-Encoding");
    if (gzip) response.append_header(restinio::http_field::content_encoding, "gzip");
    response.set_body(gzip ? file.gzipped : file.raw).done();
}

// Operation names are known path segments; anything else is counted as "unknown" so that a
// caller cannot grow the metrics without bound. The labels are the operations' own names and
// literals, which live as long as the process, so the metrics keep them without a copy.
std::string_view operationLabel(std::string_view path) {
    constexpr std::string_view kClient = "/Client/";
    if (path.starts_with(kClient))
        for (std::string_view known : kClientOperations)
            if (path.substr(kClient.size()) == known) return known;
    if (path.starts_with("/Admin/")) return "admin";
    return "unknown";
}

}  // namespace

const std::string& createdDatabase(const ServerSettings& settings) {
    createDatabaseFiles(settings.database, settings.databaseFileMode);
    return settings.database;
}

struct HttpServer::Impl {
    ServerSettings settings;
    Database db;
    BackendService service;
    Metrics metrics;
    http::ConnectionCounters connections;
    struct NetworkThread {
        asio::io_context io{1};
        std::unique_ptr<restinio::http_server_t<Traits>> server;        // plain HTTP, or
        std::unique_ptr<restinio::http_server_t<TlsTraits>> tlsServer;  // HTTPS
        std::shared_ptr<asio::ssl::context> tls;                         // the latter's, this thread's own
        std::thread thread;
        http::ConnectionLimiter* limiter = nullptr;  // the server's
        int listenFd = -1;
        std::unique_ptr<asio::steady_timer> acceptCheck;
    };
    std::vector<std::unique_ptr<NetworkThread>> networkThreads;
    std::atomic<uint16_t> boundPort{0};
    bool running = false;
    std::unique_ptr<asio::steady_timer> sessionCleanup;  // on the first network thread
    std::unique_ptr<WebRoot> webRoot;                    // --web-root

    explicit Impl(ServerSettings s)
        : settings(std::move(s)), db(createdDatabase(settings), settings.writeBatchMax, settings.postgresWriters), service(settings, db) {
        connections.bodyBytesLimit = settings.maxPendingBodyBytes;
        if (!settings.webRoot.empty()) {
            webRoot = std::make_unique<WebRoot>(settings.webRoot);
            Log::info("event=web_root files=" + std::to_string(webRoot->fileCount()));
        }
    }

    void checkAccepting(NetworkThread& net) {
        net.limiter->checkAccepting(net.listenFd);
        net.acceptCheck->expires_after(std::chrono::milliseconds(250));
        net.acceptCheck->async_wait([this, &net](const asio::error_code& ec) {
            if (!ec) checkAccepting(net);
        });
    }

    // Expired tickets are kept for a day, so that a client coming back with one hears that it
    // expired rather than that it never existed; then they go.
    void cleanUpSessions() {
        db.write([](SqlConnection& c) { records::deleteSessionsExpiredBefore(c, unixSecondsNow() - 86400); },
                 [](std::exception_ptr error) {
                     if (error) Log::error("event=session_cleanup_failed");
                 });
        sessionCleanup->expires_after(std::chrono::hours(1));
        sessionCleanup->async_wait([this](const asio::error_code& ec) {
            if (!ec) cleanUpSessions();
        });
    }

    std::string connectionMetrics() const {
        std::string out;
        auto line = [&out](const char* name, const char* type, uint64_t value) {
            out += std::string("# TYPE ") + name + " " + type + "\n" + name + " " + std::to_string(value) + "\n";
        };
        line("hr_connections_open", "gauge", static_cast<uint64_t>(std::max<int64_t>(0, connections.open.load())));
        line("hr_connection_cap_reached_total", "counter", connections.capReached.load());
        line("hr_accepts_resumed_total", "counter", connections.acceptsResumed.load());
        line("hr_requests_refused_total", "counter", connections.refused.load());
        line("hr_pending_body_bytes", "gauge", connections.bodyBytesHeld.load());
        return out;
    }

    // `io` is the network thread's that owns the connection.
    restinio::request_handling_status_t onRequest(const restinio::request_handle_t& req,
                                                  asio::io_context& io) {
        const auto started = std::chrono::steady_clock::now();
        const std::string_view path = req->header().path();
        const auto method = req->header().method();

        if (method == restinio::http_method_get() && path == "/healthz") {
            try {
                db.read([](SqlConnection& c) {
                    static const SqlStatement ping("SELECT 1");
                    return c.query(ping, {});
                });
                send(req, 200, "{\"status\":\"ok\"}", "application/json");
            } catch (const std::exception& e) {
                Log::error(std::string("event=health_check_failed reason=\"") + e.what() + "\"");
                send(req, 503, "{\"status\":\"database unavailable\"}", "application/json");
            }
            return restinio::request_accepted();
        }
        if (webRoot && method == restinio::http_method_get())
            if (const WebRoot::File* file = webRoot->find(path)) {
                sendWebFile(req, *file);
                return restinio::request_accepted();
            }
        if (method == restinio::http_method_get() && path == "/metrics") {
            send(req, 200, metrics.render(db.writerStats()) + connectionMetrics(), "text/plain; version=0.0.4");
            return restinio::request_accepted();
        }

        const std::string_view operation = operationLabel(path);
        // The connection owes this answer until it is sent: a refusal must not come before it.
        std::shared_ptr<http::ConnectionState> connection;
        if (http::ConnectionState* current = http::ConnectionState::current()) {
            connection = current->shared_from_this();
            ++connection->awaitingAnswers;
        }
        auto answer = [this, req, started, operation, connection](Reply reply) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            metrics.recordRequest(operation, reply.status, reply.error, seconds);
            if (settings.accessLog || reply.status >= 500) {
                char line[200];
                std::snprintf(line, sizeof line, "event=request operation=%.*s status=%d error=%s ms=%.3f",
                              static_cast<int>(operation.size()), operation.data(), reply.status,
                              *reply.error ? reply.error : "none", seconds * 1000);
                Log::info(line);
            }
            send(req, reply.status, std::move(reply.body), "application/json; charset=utf-8");
            if (connection) --connection->awaitingAnswers;
        };
        // Writes are answered from the writer and password checks from their pool; the answer
        // goes back to the connection's network thread to be counted, framed and sent there,
        // which leaves the writer, the busiest thread, to the database.
        Respond respond = [&io, answer](Reply reply) {
            if (io.get_executor().running_in_this_thread()) return answer(std::move(reply));
            asio::post(io, [answer, reply = std::move(reply)]() mutable { answer(std::move(reply)); });
        };

        if (method != restinio::http_method_post()) {
            respond(errorReply(ErrorKind::NotFound, "Calls are POST requests with a JSON body."));
            return restinio::request_accepted();
        }
        const auto& fields = req->header();
        // Header values are read in place (try_get_field) rather than copied (get_field_or).
        auto field = [&](auto name) -> std::string_view {
            const std::string* value = fields.try_get_field(name);
            return value ? std::string_view(*value) : std::string_view{};
        };
        const std::string_view contentType = field(restinio::http_field::content_type);
        if (!contentType.empty() && contentType.find("json") == std::string::npos) {
            respond(errorReply(ErrorKind::InvalidContentType, "The body must be application/json."));
            return restinio::request_accepted();
        }
        // The client is the peer, or behind a proxy the operator named, the one it forwards.
        asio::ip::address client = plainAddress(req->remote_endpoint().address());
        if (!settings.trustedProxies.empty() && settings.trustedProxies.count(client.to_string()))
            if (auto forwarded = forwardedClient(field("X-Forwarded-For"), settings.trustedProxies))
                client = *forwarded;
        const std::string clientText = client.to_string();
        const ApiCall call{.path = path,
                           .body = req->body(),
                           .authorization = field("X-Authorization"),
                           .secretKey = field("X-SecretKey"),
                           .hostTitle = service.titleFromHost(field(restinio::http_field::host)),
                           .clientKey = addressKey(client),
                           .clientAddress = clientText,
                           .addressLimited = !isLocalProxyAddress(client)};
        service.handle(call, std::move(respond));
        return restinio::request_accepted();
    }
};

HttpServer::HttpServer(ServerSettings settings) {
    initCrypto();
    impl_ = std::make_unique<Impl>(std::move(settings));
}

HttpServer::~HttpServer() {
    stop();
}

Database& HttpServer::database() {
    return impl_->db;
}

uint16_t HttpServer::start() {
    Impl& m = *impl_;
    // The shared port would also let a second server started on it by mistake take half the
    // connections; binding it once without SO_REUSEPORT first makes that a plain "address in use".
    if (m.settings.port != 0) {
        asio::io_context probeContext;
        asio::ip::tcp::acceptor probe(probeContext);
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(m.settings.bindAddress),
                                               m.settings.port);
        probe.open(endpoint.protocol());
        probe.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        probe.bind(endpoint);
    }
    const size_t cap = connectionCap(m.settings);
    const size_t capPerThread = std::max<size_t>(1, cap / m.settings.ioThreads);
    const auto readTimeout = std::chrono::milliseconds(static_cast<int64_t>(m.settings.readTimeoutSeconds * 1000));
    // The limiter RESTinio builds inside each server counts into these.
    http::ThreadCounters building(&m.connections);
    for (size_t i = 0; i < m.settings.ioThreads; ++i) {
        auto& net = *m.networkThreads.emplace_back(std::make_unique<Impl::NetworkThread>());
        // The first server binds the port asked for (0: any free one); the others join it.
        const uint16_t port = i == 0 ? m.settings.port : m.boundPort.load();
        auto configure = [&](auto& s) {
        s.port(port)
            .address(m.settings.bindAddress)
            .max_pipelined_requests(16)
            // A save (some 8.5 KB) is read in one go rather than in three 4 KB reads; the
            // buffer is each open connection's.
            .buffer_size(16 * 1024)
            .max_parallel_connections(capPerThread)
            // Bodies over the limit are refused from their declared length, before they are
            // read; a path, a header field or their number over these gets 414 or 431.
            .incoming_http_msg_limits(restinio::incoming_http_msg_limits_t{}
                                          .max_body_size(m.settings.maxBodyBytes)
                                          .max_url_size(4096)
                                          .max_field_name_size(256)
                                          .max_field_value_size(8192)
                                          .max_field_count(64))
            .read_next_http_message_timelimit(readTimeout)
            .handle_request_timeout(std::chrono::seconds(30))
            .acceptor_options_setter([](restinio::acceptor_options_t& options) {
                options.set_option(asio::ip::tcp::acceptor::reuse_address(true));
                options.set_option(ReusePort(true));
            })
            .acceptor_post_bind_hook([&m, &net](asio::ip::tcp::acceptor& acceptor) {
                m.boundPort = acceptor.local_endpoint().port();
                net.listenFd = acceptor.native_handle();
            })
            .request_handler(
                [&m, &io = net.io](restinio::request_handle_t req) { return m.onRequest(req, io); });
        };
        if (m.settings.tlsCertificateFile.empty()) {
            restinio::server_settings_t<Traits> s;
            configure(s);
            net.server = std::make_unique<restinio::http_server_t<Traits>>(restinio::external_io_context(net.io),
                                                                           std::move(s));
        } else {
            net.tls = makeTlsContext(m.settings.tlsCertificateFile, m.settings.tlsKeyFile);
            restinio::server_settings_t<TlsTraits> s;
            configure(s);
            s.tls_context(net.tls);
            net.tlsServer = std::make_unique<restinio::http_server_t<TlsTraits>>(
                restinio::external_io_context(net.io), std::move(s));
        }
        net.limiter = http::ConnectionLimiter::lastBuilt();
        if (net.server) net.server->open_sync();
        if (net.tlsServer) net.tlsServer->open_sync();
        net.acceptCheck = std::make_unique<asio::steady_timer>(net.io);
        asio::post(net.io, [&m, &net] { m.checkAccepting(net); });
    }
    for (auto& net : m.networkThreads)
        net->thread = std::thread([&m, &io = net->io] {
            http::ThreadCounters counters(&m.connections);
            auto guard = asio::make_work_guard(io);
            io.run();
        });
    m.sessionCleanup = std::make_unique<asio::steady_timer>(m.networkThreads.front()->io);
    m.running = true;
    m.cleanUpSessions();
    if (!m.settings.portFile.empty()) {
        std::string temporary = m.settings.portFile + ".tmp";
        std::ofstream(temporary) << m.boundPort.load() << "\n";
        std::rename(temporary.c_str(), m.settings.portFile.c_str());
    }
    Log::info(std::string("event=listening scheme=") + (m.settings.tlsCertificateFile.empty() ? "http" : "https") +
              " address=" + m.settings.bindAddress +
              " port=" + std::to_string(m.boundPort.load()) + " max_connections=" + std::to_string(cap) + " database=" +
              (isPostgresLocation(m.settings.database) ? std::string("postgresql") : m.settings.database));
    return m.boundPort;
}

bool HttpServer::reloadTls() {
    Impl& m = *impl_;
    if (!m.running || m.settings.tlsCertificateFile.empty()) {
        Log::info("event=reload tls=off");
        return false;
    }
    // Each thread's context changes on that thread, between its handshakes.
    bool allLoaded = true;
    for (auto& net : m.networkThreads) {
        std::promise<std::string> outcome;
        asio::post(net->io, [&m, &net, &outcome] {
            try {
                reloadTlsContext(*net->tls, m.settings.tlsCertificateFile, m.settings.tlsKeyFile);
                outcome.set_value("");
            } catch (const std::exception& e) {
                outcome.set_value(e.what());
            }
        });
        if (std::string error = outcome.get_future().get(); !error.empty()) {
            Log::error("event=tls_reload_failed reason=\"" + error + "\" (the previous certificate stays)");
            allLoaded = false;
            break;
        }
    }
    if (allLoaded) Log::info("event=tls_reloaded certificate=" + m.settings.tlsCertificateFile);
    return allLoaded;
}

void HttpServer::stop() {
    if (!impl_ || !impl_->running) return;
    Impl& m = *impl_;
    m.running = false;
    for (auto& net : m.networkThreads) {
        std::promise<void> checked;
        asio::post(net->io, [&net, &checked] {
            net->acceptCheck->cancel();
            checked.set_value();
        });
        checked.get_future().wait();
    }
    for (auto& net : m.networkThreads) {
        std::promise<void> closed;
        auto done = [&closed] { closed.set_value(); };
        auto failed = [&closed](std::exception_ptr) { closed.set_value(); };
        if (net->server) net->server->close_async(done, failed);
        if (net->tlsServer) net->tlsServer->close_async(done, failed);
        closed.get_future().wait();
    }
    asio::post(m.networkThreads.front()->io, [&m] { m.sessionCleanup->cancel(); });
    m.db.stop();  // every accepted write is committed and answered
    // The answers are queued on the network threads; give them a moment to go out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& net : m.networkThreads) net->io.stop();
    for (auto& net : m.networkThreads) net->thread.join();
    m.sessionCleanup.reset();
    m.networkThreads.clear();
    Log::info("event=stopped");
}

}  // namespace hr::server
