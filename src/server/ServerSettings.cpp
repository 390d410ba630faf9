/*
 * Turns the environment and the command line into one ServerSettings, and holds the help text.
 * parseCommandLine() starts from the built-in defaults, lays the environment over them, then the
 * arguments from left to right, and at the end checks what only the whole can show, such as a
 * certificate without its key. Small helpers read one value each and report failure by returning
 * false. Nothing here prints or exits: the caller finds mistakes in the result's error and log
 * lines in its warnings, and must look at error before using the settings.
 */
#include "server/ServerSettings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hr::server {

namespace {

// A variable set to nothing counts as unset, so an empty HR_DB keeps the default database instead
// of clearing its name.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Adds to what the set already holds and drops empty items and duplicates: "a,,b,a" adds a and b.
// The list of trusted proxies is read with it too.
void addTitles(std::set<std::string>& titles, const std::string& list) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) titles.insert(item);
}

// Only the first line of the file is the key. False means that the file could not be opened, and
// then key is left as it was; loose permissions give a warning but do not stop the key from being
// used.
bool readKeyFile(const std::string& path, std::string& key, std::vector<std::string>& warnings) {
    std::ifstream in(path);
    if (!in) return false;
    // getline() drops the newline but not the carriage return of a file with Windows line ends;
    // left in, it would become part of the key, and so would trailing spaces.
    std::getline(in, key);
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    struct stat info{};
    // Any right for group or others is enough for the warning: mode 0640 leaves 040 under the
    // mask, 0600 leaves nothing.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char line[96];
        // The buffer takes only the fixed text and the mode. The path, whose length has no such
        // bound, is appended as a string below.
        std::snprintf(line, sizeof line, "event=admin_key_file_readable mode=%04o path=",
                      static_cast<unsigned>(info.st_mode & 07777));
        warnings.push_back(line + path + " hint=\"chmod 600 it: others can read the admin key\"");
    }
    return true;
}

bool parseFileMode(const std::string& text, unsigned& mode) {
    char* end = nullptr;
    // Base 8 makes "600" and "0600" the same mode. "800" stops at the 8, which *end then shows,
    // and "1777" is over the limit, so that only the nine permission bits can be set.
    const unsigned long v = std::strtoul(text.c_str(), &end, 8);
    if (text.empty() || *end != '\0' || v > 0777) return false;
    mode = static_cast<unsigned>(v);
    return true;
}

// Reads any numeric setting as a double, so "1e6" works for a byte count as well. On failure out
// keeps its value.
template <class T>
bool parseNumber(const std::string& text, T& out, double min, double max) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, because strtod() then leaves end on the closing zero, just as
    // after a good number. Text left over, as in "10s", is refused. The range is checked before
    // the cast, since converting a double that does not fit an integer type is undefined; each
    // caller's max must therefore fit its field.
    if (text.empty() || *end != '\0' || v < min || v > max) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

// The defaults in this text are written by hand, so a changed default in ServerSettings must be
// changed here too, and a new flag needs both a line here and a branch in parseCommandLine(). That
// function does not know init-admin-key and would report it as an unknown option.
std::string helpText() {
    return R"(heroes-road-server: the Heroes Road game backend.

Usage:
  heroes-road-server [options]              serve the client and admin API
  heroes-road-server [options] admin COMMAND ...   change the database directly
  heroes-road-server init-admin-key FILE    make the admin key file (mode 0600) unless it exists

Options (environment variable in brackets):
  --db PATH_OR_URL        SQLite file, or postgres://user@host/db for several servers [HR_DB]
                          (default heroes-road-backend.sqlite)
  --bind ADDR             address to listen on (default 127.0.0.1) [HR_BIND]
  --port N                port, 0 for any free one (default 8080) [HR_PORT]
  --port-file PATH        write the bound port to PATH once listening
  --title ID              a title id to serve; repeat or separate with commas [HR_TITLES]
  --admin-key-file PATH   file holding the admin secret key [HR_ADMIN_KEY_FILE, or HR_ADMIN_KEY]
  --session-lifetime S    seconds a session ticket stays valid (default 86400) [HR_SESSION_LIFETIME]
  --threads N             network threads (default 2)
  --pg-writers N          PostgreSQL only: connections committing writes side by side, one
                          player's writes always on the same one (default 4)
  --pg-save-cache-mb N    PostgreSQL only: megabytes of the players' data kept after their saves,
                          so that the next save need not read it first (default 128, 0 none)
  --max-body BYTES        largest request body accepted (default 1048576)
  --max-value BYTES       largest user data value (default 300000)
  --max-user-data BYTES   user data per player in all (default 1000000)
  --rate-limit N          sustained calls per second per player (default 10)
  --rate-burst N          calls a player may make at once (default 60)
  --title-data-cache S    seconds title data may be cached per process (default 5)
  --session-cache S       seconds a session read once is trusted without the database; a ban
                          made on another process or by the admin command reaches it within
                          that time (default 60, 0 reads every call)
  --access-log            log one line per request
  --tls-cert FILE         serve HTTPS with this certificate chain (PEM) [HR_TLS_CERT]
  --tls-key FILE          and this private key (PEM) [HR_TLS_KEY]; SIGHUP reads both again
  --web-root DIR          also serve the files of DIR (the browser game's page, build/web/page)
                          to GET requests, "/" being index.html
  --max-connections N     connections open at once (default 10000, lowered to fit the
                          descriptor limit; further clients wait in the listen queue)
  --read-timeout S        seconds a connection may take to send a whole request, idle time
                          included (default 60)
  --max-pending-bodies B  bytes all requests still arriving may hold (default 268435456);
                          past it new bodies get 503
  --address-rate-limit N  sustained calls per second per client address (default 200)
  --address-rate-burst N  calls a client address may make at once (default 1000)
  --new-accounts-per-hour N   accounts one client address may create per hour (default 60)
  --new-account-burst N   accounts one client address may create at once (default 20)
  --trusted-proxy ADDR    a reverse proxy whose X-Forwarded-For names the client; repeat or
                          separate with commas (default none: the peer is the client)
  --password-threads N    threads checking passwords (default 2)
  --password-queue N      password checks that may wait; past it logins get 503 (default 32)
  --login-failure-burst N failed logins per client address and per account before 429
                          (default 10)
  --login-failures-per-minute N   how fast that allowance comes back (default 6)
  --file-mode OCTAL       mode of new database files (default 600)
  --help                  show this text

Admin commands (title first; they work while a server runs on the same database):
  set-title-data TITLE KEY VALUE       get-title-data TITLE [KEY...]
  delete-title-data TITLE KEY
  define-statistic TITLE NAME AGGREGATION INTERVAL
                                       AGGREGATION Last|Max|Sum, INTERVAL Never|Day|Week|Month
  list-statistics TITLE                reset-statistic TITLE NAME
  ban TITLE PLAYFAB_ID [REASON]        unban TITLE PLAYFAB_ID
  add-email-login TITLE EMAIL          reads the password from standard input
  seed-game-title-data TITLE           the game's title data defaults and tournament date
  set-gift TITLE PLAYFAB_ID DAY [gold=N] [bps=N] [gems=N] [orbs=N] [keys=N] [speed=0|1]
                                       the gift that player can claim on DAY (one at a time)
  set-event TITLE KEY VALUE            TournamentDate (a midnight), TournamentType (1, 2 or 3)
                                       or OnVersionNum, checked as the game reads them
)";
}

// The environment goes first so that a flag can overwrite it. Titles are the exception: HR_TITLES
// and every --title add to one set.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    ServerSettings& s = out.settings;
    if (auto v = env("HR_DB")) s.database = *v;
    if (auto v = env("HR_BIND")) s.bindAddress = *v;
    // A bad variable sets error and the loop over the arguments then does not run. The variables
    // after it are still read, so of several bad ones the last is reported.
    if (auto v = env("HR_PORT"); v && !parseNumber(*v, s.port, 0, 65535)) out.error = "HR_PORT is not a port";
    if (auto v = env("HR_TITLES")) addTitles(s.titles, *v);
    if (auto v = env("HR_ADMIN_KEY")) s.adminKey = *v;
    // Read after HR_ADMIN_KEY, so the file's key wins when both are set.
    if (auto v = env("HR_ADMIN_KEY_FILE"); v && !readKeyFile(*v, s.adminKey, out.warnings))
        out.error = "cannot read HR_ADMIN_KEY_FILE";
    if (auto v = env("HR_SESSION_LIFETIME"); v && !parseNumber(*v, s.sessionLifetimeSeconds, 1, 1e9))
        out.error = "HR_SESSION_LIFETIME is not a number of seconds";

    if (auto v = env("HR_TLS_CERT")) s.tlsCertificateFile = *v;
    if (auto v = env("HR_TLS_KEY")) s.tlsKeyFile = *v;

    // Stops at the first error, so the message names the first argument that is wrong.
    for (size_t i = 0; i < args.size() && out.error.empty(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so that the loop does not read it again as
        // an option: with "--port 0" at index 0, i becomes 1 here and the loop goes on at 2. The
        // reference a still names the flag, which the error messages rely on.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // When the value is missing, v is empty and the message set by value() stays.
        auto number = [&](auto& field, double min, double max) {
            if (auto v = value(); v && !parseNumber(*v, field, min, max))
                out.error = a + ": not a valid number";
        };
        if (a == "--help" || a == "-h") {
            // Does not end the loop: the arguments after it are still checked and may set error.
            out.showHelp = true;
        } else if (a == "admin") {
            // Everything after "admin" belongs to the command, even words that look like options,
            // so the server's own options have to stand before it.
            out.adminArguments.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            if (out.adminArguments.empty()) out.error = "admin needs a command";
            break;
        } else if (a == "--db") {
            if (auto v = value()) s.database = *v;
        } else if (a == "--bind") {
            if (auto v = value()) s.bindAddress = *v;
        } else if (a == "--port") {
            // Zero is allowed and asks for any free port; the upper bound is the largest value a
            // uint16_t holds.
            number(s.port, 0, 65535);
        } else if (a == "--port-file") {
            if (auto v = value()) s.portFile = *v;
        } else if (a == "--title") {
            if (auto v = value()) addTitles(s.titles, *v);
        } else if (a == "--admin-key-file") {
            if (auto v = value(); v && !readKeyFile(*v, s.adminKey, out.warnings)) out.error = "cannot read " + *v;
        } else if (a == "--session-lifetime") {
            number(s.sessionLifetimeSeconds, 1, 1e9);
        } else if (a == "--threads") {
            number(s.ioThreads, 1, 256);
        } else if (a == "--pg-writers") {
            number(s.postgresWriters, 1, 64);
        } else if (a == "--pg-save-cache-mb") {
            // The flag counts megabytes and the field bytes, hence the local: 128 becomes 128 <<
            // 20 = 134217728. After a bad value the field is 0, but error is set as well.
            size_t megabytes = 0;
            number(megabytes, 0, 1 << 20);
            s.postgresSaveCacheBytes = megabytes << 20;
        } else if (a == "--max-body") {
            number(s.maxBodyBytes, 1024, 1e9);
        } else if (a == "--max-value") {
            number(s.maxUserDataValueBytes, 1, 1e9);
        } else if (a == "--max-user-data") {
            number(s.maxUserDataTotalBytes, 1, 1e12);
        } else if (a == "--rate-limit") {
            // The lower bound keeps the rate above zero, as a bucket that never refills would shut
            // its player out for good once it is empty. At 0.0001 a call comes back every 10000
            // seconds.
            number(s.rateLimitPerSecond, 0.0001, 1e9);
        } else if (a == "--rate-burst") {
            // At least 1, because a token bucket filled to less than one whole token would never
            // let a call through.
            number(s.rateLimitBurst, 1, 1e9);
        } else if (a == "--title-data-cache") {
            number(s.titleDataCacheSeconds, 0, 3600);
        } else if (a == "--session-cache") {
            number(s.sessionCacheSeconds, 0, 3600);
        } else if (a == "--web-root") {
            if (auto v = value()) s.webRoot = *v;
        } else if (a == "--access-log") {
            s.accessLog = true;
        } else if (a == "--tls-cert") {
            if (auto v = value()) s.tlsCertificateFile = *v;
        } else if (a == "--tls-key") {
            if (auto v = value()) s.tlsKeyFile = *v;
        } else if (a == "--max-connections") {
            number(s.maxConnections, 1, 1e7);
        } else if (a == "--read-timeout") {
            number(s.readTimeoutSeconds, 0.1, 3600);
        } else if (a == "--max-pending-bodies") {
            number(s.maxPendingBodyBytes, 65536, 1e12);
        } else if (a == "--address-rate-limit") {
            number(s.addressRateLimitPerSecond, 0.0001, 1e9);
        } else if (a == "--address-rate-burst") {
            number(s.addressRateBurst, 1, 1e9);
        } else if (a == "--new-accounts-per-hour") {
            number(s.newAccountsPerHour, 0.0001, 1e9);
        } else if (a == "--new-account-burst") {
            number(s.newAccountBurst, 1, 1e9);
        } else if (a == "--trusted-proxy") {
            // Repeated flags and comma-separated lists add up, as with titles.
            if (auto v = value()) addTitles(s.trustedProxies, *v);
        } else if (a == "--password-threads") {
            number(s.passwordThreads, 1, 256);
        } else if (a == "--password-queue") {
            number(s.passwordQueue, 1, 1e6);
        } else if (a == "--login-failure-burst") {
            number(s.loginFailureBurst, 1, 1e9);
        } else if (a == "--login-failures-per-minute") {
            number(s.loginFailuresPerMinute, 0.0001, 1e9);
        } else if (a == "--file-mode") {
            // Read as octal by its own parser; number() would take 600 as a decimal value and give
            // quite different permission bits.
            if (auto v = value(); v && !parseFileMode(*v, s.databaseFileMode))
                out.error = a + ": not an octal mode such as 600";
        } else {
            out.error = "unknown option " + a + " (see --help)";
        }
    }
    // Only serving needs a title here; an admin command names its title among its own arguments.
    // This check and the ones below keep an earlier error, which is the more useful message.
    if (out.error.empty() && !out.showHelp && out.adminArguments.empty() && s.titles.empty())
        out.error = "no title to serve: give --title ID or HR_TITLES";
    // True when exactly one of the two is set. Both empty means plain HTTP. The pair may come from
    // different sources, for example the certificate from HR_TLS_CERT and the key from --tls-key,
    // so it can be checked only now.
    if (out.error.empty() && s.tlsCertificateFile.empty() != s.tlsKeyFile.empty())
        out.error = "HTTPS needs both a certificate (--tls-cert) and its key (--tls-key)";
    // An empty key passes, as it means a closed admin API. Otherwise the length is what
    // readKeyFile() left after trimming, or the variable's text as it is: 31 bytes are refused, 32
    // accepted. Admin command lines skip the check.
    if (out.error.empty() && out.adminArguments.empty() && !s.adminKey.empty() &&
        s.adminKey.size() < kMinAdminKeyBytes)
        out.error = "the admin key has " + std::to_string(s.adminKey.size()) + " bytes; it needs at least " +
                    std::to_string(kMinAdminKeyBytes) + " (for example: head -c 32 /dev/urandom | base64)";
    return out;
}

}  // namespace hr::server
