#include "server/ServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hr::server {

namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

void addTitles(std::set<std::string>& titles, const std::string& list) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) titles.insert(item);
}

bool readKeyFile(const std::string& path, std::string& key) {
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, key);
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return true;
}

template <class T>
bool parseNumber(const std::string& text, T& out, double min, double max) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || v < min || v > max) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

std::string helpText() {
    return R"(heroes-road-server: the Heroes Road game backend.

Usage:
  heroes-road-server [options]              serve the client and admin API
  heroes-road-server [options] admin COMMAND ...   change the database directly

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
)";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    ServerSettings& s = out.settings;
    if (auto v = env("HR_DB")) s.database = *v;
    if (auto v = env("HR_BIND")) s.bindAddress = *v;
    if (auto v = env("HR_PORT"); v && !parseNumber(*v, s.port, 0, 65535)) out.error = "HR_PORT is not a port";
    if (auto v = env("HR_TITLES")) addTitles(s.titles, *v);
    if (auto v = env("HR_ADMIN_KEY")) s.adminKey = *v;
    if (auto v = env("HR_ADMIN_KEY_FILE"); v && !readKeyFile(*v, s.adminKey))
        out.error = "cannot read HR_ADMIN_KEY_FILE";
    if (auto v = env("HR_SESSION_LIFETIME"); v && !parseNumber(*v, s.sessionLifetimeSeconds, 1, 1e9))
        out.error = "HR_SESSION_LIFETIME is not a number of seconds";

    for (size_t i = 0; i < args.size() && out.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](auto& field, double min, double max) {
            if (auto v = value(); v && !parseNumber(*v, field, min, max))
                out.error = a + ": not a valid number";
        };
        if (a == "--help" || a == "-h") {
            out.showHelp = true;
        } else if (a == "admin") {
            out.adminArguments.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            if (out.adminArguments.empty()) out.error = "admin needs a command";
            break;
        } else if (a == "--db") {
            if (auto v = value()) s.database = *v;
        } else if (a == "--bind") {
            if (auto v = value()) s.bindAddress = *v;
        } else if (a == "--port") {
            number(s.port, 0, 65535);
        } else if (a == "--port-file") {
            if (auto v = value()) s.portFile = *v;
        } else if (a == "--title") {
            if (auto v = value()) addTitles(s.titles, *v);
        } else if (a == "--admin-key-file") {
            if (auto v = value(); v && !readKeyFile(*v, s.adminKey)) out.error = "cannot read " + *v;
        } else if (a == "--session-lifetime") {
            number(s.sessionLifetimeSeconds, 1, 1e9);
        } else if (a == "--threads") {
            number(s.ioThreads, 1, 256);
        } else if (a == "--max-body") {
            number(s.maxBodyBytes, 1024, 1e9);
        } else if (a == "--max-value") {
            number(s.maxUserDataValueBytes, 1, 1e9);
        } else if (a == "--max-user-data") {
            number(s.maxUserDataTotalBytes, 1, 1e12);
        } else if (a == "--rate-limit") {
            number(s.rateLimitPerSecond, 0.0001, 1e9);
        } else if (a == "--rate-burst") {
            number(s.rateLimitBurst, 1, 1e9);
        } else if (a == "--title-data-cache") {
            number(s.titleDataCacheSeconds, 0, 3600);
        } else if (a == "--session-cache") {
            number(s.sessionCacheSeconds, 0, 3600);
        } else if (a == "--access-log") {
            s.accessLog = true;
        } else {
            out.error = "unknown option " + a + " (see --help)";
        }
    }
    if (out.error.empty() && !out.showHelp && out.adminArguments.empty() && s.titles.empty())
        out.error = "no title to serve: give --title ID or HR_TITLES";
    return out;
}

}  // namespace hr::server
