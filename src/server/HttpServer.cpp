#include "server/HttpServer.h"

#include <restinio/all.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/Log.h"
#include "server/BackendService.h"
#include "server/Crypto.h"
#include "server/Metrics.h"
#include "server/ServerTime.h"
#include "server/storage/Database.h"

namespace hr::server {

namespace {

// Each network thread runs a server of its own on its own io_context, so a connection's work
// never hops between threads and needs no strand; the threads share the port (SO_REUSEPORT) and
// the kernel spreads the connections over them. One io_context run by several threads cost a
// thread wake-up or two per request.
using Traits = restinio::single_thread_traits_t<restinio::asio_timer_manager_t, restinio::null_logger_t>;
using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

std::string reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 503:
            return "Service Unavailable";
        default:
            return "Internal Server Error";
    }
}

void send(const restinio::request_handle_t& req, int status, std::string body, const char* contentType) {
    req
        ->create_response(restinio::http_status_line_t(
            restinio::http_status_code_t{static_cast<std::uint16_t>(status)}, reasonPhrase(status)))
        .append_header(restinio::http_field::content_type, contentType)
        .set_body(std::move(body))
        .done();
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

struct HttpServer::Impl {
    ServerSettings settings;
    Database db;
    BackendService service;
    Metrics metrics;
    struct NetworkThread {
        asio::io_context io{1};
        std::unique_ptr<restinio::http_server_t<Traits>> server;
        std::thread thread;
    };
    std::vector<std::unique_ptr<NetworkThread>> networkThreads;
    std::atomic<uint16_t> boundPort{0};
    bool running = false;
    std::unique_ptr<asio::steady_timer> sessionCleanup;  // on the first network thread

    explicit Impl(ServerSettings s)
        : settings(std::move(s)), db(settings.database, settings.writeBatchMax), service(settings, db) {}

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
        if (method == restinio::http_method_get() && path == "/metrics") {
            send(req, 200, metrics.render(db.writerStats()), "text/plain; version=0.0.4");
            return restinio::request_accepted();
        }

        const std::string_view operation = operationLabel(path);
        auto answer = [this, req, started, operation](Reply reply) {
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
        if (req->body().size() > settings.maxBodyBytes) {
            respond(errorReply(
                ErrorKind::BodyTooLarge,
                "The request body is larger than " + std::to_string(settings.maxBodyBytes) + " bytes."));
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
        const ApiCall call{.path = path,
                           .body = req->body(),
                           .authorization = field("X-Authorization"),
                           .secretKey = field("X-SecretKey"),
                           .hostTitle = service.titleFromHost(field(restinio::http_field::host))};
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
    for (size_t i = 0; i < m.settings.ioThreads; ++i) {
        auto& net = *m.networkThreads.emplace_back(std::make_unique<Impl::NetworkThread>());
        // The first server binds the port asked for (0: any free one); the others join it.
        const uint16_t port = i == 0 ? m.settings.port : m.boundPort.load();
        restinio::server_settings_t<Traits> s;
        s.port(port)
            .address(m.settings.bindAddress)
            .max_pipelined_requests(16)
            // A save (some 8.5 KB) is read in one go rather than in three 4 KB reads; the
            // buffer is each open connection's.
            .buffer_size(16 * 1024)
            .incoming_http_msg_limits(
                restinio::incoming_http_msg_limits_t{}.max_body_size(m.settings.maxBodyBytes * 4 + 65536))
            .read_next_http_message_timelimit(std::chrono::seconds(60))
            .handle_request_timeout(std::chrono::seconds(30))
            .acceptor_options_setter([](restinio::acceptor_options_t& options) {
                options.set_option(asio::ip::tcp::acceptor::reuse_address(true));
                options.set_option(ReusePort(true));
            })
            .acceptor_post_bind_hook(
                [&m](asio::ip::tcp::acceptor& acceptor) { m.boundPort = acceptor.local_endpoint().port(); })
            .request_handler(
                [&m, &io = net.io](restinio::request_handle_t req) { return m.onRequest(req, io); });
        net.server = std::make_unique<restinio::http_server_t<Traits>>(restinio::external_io_context(net.io),
                                                                       std::move(s));
        net.server->open_sync();
    }
    for (auto& net : m.networkThreads)
        net->thread = std::thread([&io = net->io] {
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
    Log::info("event=listening address=" + m.settings.bindAddress +
              " port=" + std::to_string(m.boundPort.load()) + " database=" +
              (isPostgresLocation(m.settings.database) ? std::string("postgresql") : m.settings.database));
    return m.boundPort;
}

void HttpServer::stop() {
    if (!impl_ || !impl_->running) return;
    Impl& m = *impl_;
    m.running = false;
    for (auto& net : m.networkThreads) {
        std::promise<void> closed;
        net->server->close_async([&closed] { closed.set_value(); },
                                 [&closed](std::exception_ptr) { closed.set_value(); });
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
