#pragma once
// Everything an operator can set, from command-line flags or the environment.
//
// A flag wins over its environment variable, which wins over the built-in default. No secret
// has a default: without an admin key the admin API answers every call with NotAuthorized.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hr::server {

struct ServerSettings {
    std::string database = "heroes-road-backend.sqlite";  // SQLite file path or postgres:// URL
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 8080;          // 0 picks a free port
    std::string portFile;          // where the bound port is written, if set
    std::set<std::string> titles;  // title ids served; at least one
    std::string adminKey;          // empty: admin API closed
    int64_t sessionLifetimeSeconds = 24 * 3600;
    size_t ioThreads = 2;
    size_t maxBodyBytes = 1 << 20;
    size_t maxUserDataValueBytes = 300000;
    size_t maxUserDataTotalBytes = 1000000;
    size_t maxUserDataKeysPerCall = 10;
    size_t maxUserDataKeyBytes = 64;
    double rateLimitPerSecond = 10.0;   // sustained calls per player
    double rateLimitBurst = 60.0;       // calls a player may make at once
    int64_t titleDataCacheSeconds = 5;  // how stale title data may be in a process
    // How long a process may answer from a session it read before; a ban made on another
    // process reaches the session's calls here within that time.
    double sessionCacheSeconds = 60;
    size_t writeBatchMax = 512;
    // PostgreSQL: connections committing this process's writes side by side.
    size_t postgresWriters = 4;
    // PostgreSQL: the players' data this process last saved, kept to save them again without
    // reading them first (see UserDataCache.h).
    size_t postgresSaveCacheBytes = 128u << 20;
    bool accessLog = false;  // one line per request
    // Both set: the server speaks HTTPS with this certificate chain and key (PEM files).
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    std::string webRoot;     // a folder whose files GET requests are answered from (the game's page)

    // Connections and requests. The connection cap is lowered to what the descriptor limit
    // leaves room for; the bodies held by requests still arriving share one budget.
    size_t maxConnections = 10000;
    double readTimeoutSeconds = 60;  // to receive a whole request, idle keep-alive time included
    size_t maxPendingBodyBytes = 256u << 20;
    // Per client address: calls of any kind, and accounts created.
    double addressRateLimitPerSecond = 200;
    double addressRateBurst = 1000;
    double newAccountsPerHour = 60;
    double newAccountBurst = 20;
    // Peers whose X-Forwarded-For names the client (a reverse proxy); empty: none is trusted.
    std::set<std::string> trustedProxies;
    // Password checks: threads, how many may wait, and failed logins allowed per address and
    // per account (a burst, then a steady rate per minute).
    size_t passwordThreads = 2;
    size_t passwordQueue = 32;
    double loginFailureBurst = 10;
    double loginFailuresPerMinute = 6;
    unsigned databaseFileMode = 0600;  // new SQLite files and their companions
};

// An admin key shorter than this is refused: it could be guessed.
inline constexpr size_t kMinAdminKeyBytes = 32;

struct ParsedCommandLine {
    ServerSettings settings;
    bool showHelp = false;
    std::vector<std::string> adminArguments;  // after "admin": the command and its arguments
    std::string error;                        // non-empty: the command line is wrong
    std::vector<std::string> warnings;        // log lines for the operator (event=... form)
};

// argv without the program name. Environment: HR_DB, HR_BIND, HR_PORT, HR_TITLES (comma
// separated), HR_ADMIN_KEY or HR_ADMIN_KEY_FILE, HR_SESSION_LIFETIME.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

}  // namespace hr::server
