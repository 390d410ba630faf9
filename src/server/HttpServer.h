#pragma once
// The backend as a running HTTP service: RESTinio on asio, the client and admin API, /healthz
// and /metrics.
//
// Shutting down closes the listening socket first, then lets the database writer finish and
// acknowledge every write already accepted, and only then stops the network threads.

#include <cstdint>
#include <memory>

#include "server/ServerSettings.h"

namespace hr::server {

class HttpServer {
  public:
    explicit HttpServer(ServerSettings settings);  // opens the database (and migrates it)
    ~HttpServer();                                 // stop()
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens and serves on background threads; returns the bound port.
    uint16_t start();
    void stop();
    // Reads the TLS certificate and key again (after a renewal); the connections made from now
    // on use them. False, the previous ones kept, when they cannot be used or TLS is off.
    bool reloadTls();

    class Database& database();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hr::server
