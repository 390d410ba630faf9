#pragma once
// Where the game's backend is: the one the game runs itself, a remote one, or none.
//
// Unless told otherwise the game runs the backend inside its own process, on a loopback port with
// its database in the data folder, so that every online feature works without a network.
// --backend URL talks to a remote backend instead (the public service's title address, or a
// heroes-road-server), and --offline to none at all. This object owns the backend client the game
// talks through and the embedded backend, and takes them down in the right order when the game
// quits: the last save's calls first, then the backend that answers them.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/LoginSettings.h"

namespace hr {

class BackendClient;
namespace server {
class EmbeddedServer;
}

struct OnlineOptions {
    std::filesystem::path dataDir;  // the device store's folder; empty: PreferencesStore::defaultFolder()
    std::string backendUrl;         // --backend URL; empty: the embedded backend
    bool offline = false;           // --offline
};

// What is wrong with `options` as a player typed them, for the command line's error message;
// empty when nothing is.
std::string onlineOptionsProblem(const OnlineOptions& options);

class OnlineSetup {
public:
    enum class Backend { Embedded, Remote, None };

    // Reads the login settings from the data folder and the environment and makes the backend
    // client (which becomes BackendClient::Instance). Throws std::invalid_argument for options
    // onlineOptionsProblem refuses. An embedded backend that cannot start is logged, and the game
    // plays offline.
    explicit OnlineSetup(const OnlineOptions& options);
    // Stops the embedded backend without waiting for calls still out (see finish).
    ~OnlineSetup();
    OnlineSetup(const OnlineSetup&) = delete;
    OnlineSetup& operator=(const OnlineSetup&) = delete;

    BackendClient& client() { return *client_; }
    // For the login manager, before the start scene's first frame.
    const LoginSettings& loginSettings() const { return loginSettings_; }
    Backend backend() const { return backend_; }
    // The backend this process runs itself, or null.
    server::EmbeddedServer* embeddedBackend() { return embedded_.get(); }
    // "http://127.0.0.1:PORT" of the embedded backend, the remote one's address, or empty.
    const std::string& baseUrl() const { return baseUrl_; }

    // The game has quit and sent its last save: polls the client until every call is answered
    // (their callbacks run), for at most `wait`, then stops the embedded backend. Only the first
    // call does anything.
    void finish(std::chrono::milliseconds wait = std::chrono::seconds(2));

private:
    void startEmbedded(const std::filesystem::path& dataDir);

    LoginSettings loginSettings_;
    Backend backend_ = Backend::None;
    std::string baseUrl_;
    bool finished_ = false;
    // Declared before the client, so that the client goes first.
    std::unique_ptr<server::EmbeddedServer> embedded_;
    std::unique_ptr<BackendClient> client_;
};

}  // namespace hr
