#pragma once
// The backend inside the game's own process, for players without a remote backend.
//
// It listens on a loopback port only, keeps its SQLite file in the game's data folder, and
// looks after the title data the game reads by itself: the defaults on first start, and the
// tournament date moved on to the coming tournament day while it runs.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace hr::server {

class HttpServer;

class EmbeddedServer {
  public:
    EmbeddedServer();
    ~EmbeddedServer();  // stop()
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // Opens "<dataDir>/backend.sqlite" and serves `titleIds` on 127.0.0.1, on `port` or (0) on
    // any free one. Returns the port; throws std::runtime_error when the database cannot be
    // opened or the port taken.
    uint16_t start(const std::string& dataDir, const std::set<std::string>& titleIds, uint16_t port = 0);
    void stop();

    // Brings the title data up to date with the server's clock at once, rather than at the next
    // minute: for a clock that moves faster than the wall clock (a simulation).
    void keepTitleDataCurrentNow();

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT", ready for the game's backend client.
    std::string baseUrl() const;

  private:
    void keepTitleDataCurrent();
    void upkeepTitleData();

    std::unique_ptr<HttpServer> server_;
    std::set<std::string> titles_;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread maintenance_;
};

}  // namespace hr::server
