/*
 * Turns the start options into a backend client and shuts everything down again on quitting. The
 * constructor checks the options, reads the login settings, picks the backend, and only then
 * builds an HTTP or offline transport for the client. backend_ and baseUrl_ must be settled before
 * that last step, because the offline flag and the transport both follow from them. finish drains
 * the calls still out, while the destructor only stops the embedded server.
 */
#include "app/OnlineSetup.h"

#include <stdexcept>
#include <thread>

#include "platform/Log.h"
#include "platform/backend/BackendClient.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"
#include "platform/store/PreferencesStore.h"
#ifdef __EMSCRIPTEN__
namespace hr::server {
// A page cannot open a port: the browser build has no backend of its own.
class EmbeddedServer {
public:
    // Lets finish and the destructor stay the same in both builds; embedded_ stays null here, so
    // it is not called.
    void stop() {}
};
}  // namespace hr::server
#else
#include "server/EmbeddedServer.h"
#endif

namespace hr {

std::string onlineOptionsProblem(const OnlineOptions& options) {
    if (options.offline && !options.backendUrl.empty()) return "--backend and --offline cannot go together";
    std::string whyNot;
    if (!options.backendUrl.empty() && !net::isUsableBaseUrl(options.backendUrl, &whyNot))
        return "--backend " + options.backendUrl + ": " + whyNot +
               " (for example https://TITLEID.playfabapi.com or http://127.0.0.1:8080)";
    return {};
}

OnlineSetup::OnlineSetup(const OnlineOptions& options) {
    if (std::string problem = onlineOptionsProblem(options); !problem.empty())
        throw std::invalid_argument(problem);
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? PreferencesStore::defaultFolder() : options.dataDir;
    // Read before any backend is chosen: resolving a remote address and starting the embedded
    // server both need title ids from it.
    loginSettings_ = readLoginSettings(dataDir);

    if (options.offline) {
        Log::info("playing offline: no backend, no logins");
    } else if (!options.backendUrl.empty()) {
        backend_ = Backend::Remote;
        baseUrl_ = net::resolveBaseUrl(options.backendUrl, loginSettings_.titleId());
        while (baseUrl_.ends_with('/')) baseUrl_.pop_back();
        Log::info("backend: " + baseUrl_);
    } else {
        startEmbedded(dataDir);
    }
    // Taken from backend_ rather than options.offline, so an embedded backend that failed to start
    // counts as offline too.
    loginSettings_.offline = backend_ == Backend::None;
    std::unique_ptr<BackendTransport> transport;
    if (backend_ == Backend::None)
        transport = std::make_unique<OfflineTransport>();
    else
        transport = std::make_unique<net::HttpTransport>(baseUrl_);
    client_ = std::make_unique<BackendClient>(std::move(transport));
}

void OnlineSetup::startEmbedded(const std::filesystem::path& dataDir) {
#ifdef __EMSCRIPTEN__
    // The page names its backend (the server it came from); without one it plays offline.
    (void)dataDir;
    Log::error("the browser build has no backend of its own: playing offline");
#else
    try {
        embedded_ = std::make_unique<server::EmbeddedServer>();
        embedded_->start(dataDir.string(), {loginSettings_.deviceTitleId, loginSettings_.portalTitleId});
        // Set only once start has returned: if it throws, backend_ keeps its initial None and the
        // constructor goes on to the offline transport.
        backend_ = Backend::Embedded;
        baseUrl_ = embedded_->baseUrl();
        Log::info("backend: the game's own, on " + baseUrl_ + " with its data in " +
                  (dataDir / "backend.sqlite").string());
    } catch (const std::exception& e) {
        // Makes embeddedBackend() return null and leaves the destructor nothing to stop.
        embedded_.reset();
        Log::error(std::string("the game's own backend cannot start (") + e.what() + "): playing offline");
    }
#endif
}

OnlineSetup::~OnlineSetup() {
    // The game's components may be gone by now: their callbacks are dropped, not run.
    finished_ = true;
    if (embedded_) embedded_->stop();
}

void OnlineSetup::finish(std::chrono::milliseconds wait) {
    if (finished_) return;
    finished_ = true;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The loop ends at the last answer or at the deadline, whichever comes first. The steady clock
    // keeps a change of the system time from stretching or cutting the wait.
    while (client_->callsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        client_->poll();
        if (client_->callsInFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (client_->callsInFlight() > 0)
        Log::error("quitting with " + std::to_string(client_->callsInFlight()) +
                   " backend call(s) unanswered");
    if (embedded_) embedded_->stop();
}

}  // namespace hr
