#pragma once
// A heroes-road-server process for one test: its own temporary folder, SQLite file (or the
// PostgreSQL of HR_TEST_POSTGRES_URL), titles and settings; calls go through the game's client.

#include <sys/types.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace hr::server::test {

struct CallResult {
    int http = 0;
    int errorCode = 0;
    std::string error;
    nlohmann::json data;
    nlohmann::json details;
};

struct CallRequest {
    std::string path;  // "/Client/GetTime"
    nlohmann::json body;
    std::string ticket;
    net::HttpHeaders headers;
};

class ServerProcess {
  public:
    // `postgresUrl` empty: SQLite in the temporary folder.
    ServerProcess(std::vector<std::string> titles, std::vector<std::string> extraArgs,
                  std::string postgresUrl);
    ~ServerProcess();  // kills the process, removes the folder

    // Runs the server under this soft and hard descriptor limit (before start()).
    void setDescriptorLimit(int limit) { descriptorLimit_ = limit; }
    void start();
    void kill9();
    int terminate();  // SIGTERM and wait; the exit status

    CallResult call(const std::string& path, const nlohmann::json& body, const std::string& ticket = "",
                    const net::HttpHeaders& headers = {});
    std::vector<CallResult> callAll(const std::vector<CallRequest>& calls);
    // Logs a new device-id player in; returns {ticket, player id}.
    std::pair<std::string, std::string> newPlayer(const std::string& title, const std::string& deviceId);

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& folder() const { return folder_; }
    std::string sqlitePath() const { return folder_ + "/backend.sqlite"; }
    int port() const { return port_; }
    std::string log() const;  // what the server has logged so far
    static const char* adminKey() { return "test-admin-key-0123456789abcdefghijkl"; }

  private:
    std::vector<std::string> titles_;
    std::vector<std::string> extraArgs_;
    std::string database_;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int descriptorLimit_ = 0;
};

// Runs the server executable with `args` to its end (killed if still running after 20 s); its
// exit status (-1 when killed) and what it logged.
int runServerToExit(const std::vector<std::string>& args, std::string& output);

// A title id no other test uses, so that tests can share one PostgreSQL database.
std::string uniqueTitle();
CallResult readResult(const net::HttpResponse& response);

}  // namespace hr::server::test
