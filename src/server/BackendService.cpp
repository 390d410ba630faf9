/*
 * Takes each call from its path to an answer: the address limit comes first, then admin calls
 * branch off, logins go to their own handlers, and the remaining client operations need a session
 * and pass a limit per player. Failures are thrown as exceptions and become error replies in one
 * place for the network thread and in another for queued writes. Sessions and title data are
 * cached in memory to spare database reads. The caches, limits and password pool belong to the
 * service, while the settings and the database are references that must outlive it.
 */
#include "server/BackendService.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"
#include "server/Crypto.h"
#include "server/ServerTime.h"

namespace hr::server {

namespace {

// The answer for anything the handlers did not foresee; the reason goes to the log only.
Reply internalError(const std::exception& e) {
    Log::error(std::string("event=internal_error reason=\"") + e.what() + "\"");
    return errorReply(ErrorKind::InternalServerError, "The server could not complete the call.");
}

// Wrong admin keys: ten at once from one address, then one every six seconds.
constexpr double kAdminFailureBurst = 10;
constexpr double kAdminFailuresPerSecond = 1.0 / 6;

[[noreturn]] void tooManyCalls() {
    throw ApiError(ErrorKind::APIClientRequestRateLimitExceeded,
                   "Too many calls in a short time; slow down.");
}

}  // namespace

// A path of 70 characters is shown as its first 64 followed by "...".
void noOperationAt(std::string_view path) {
    // Only the start of a path the caller sent is repeated back.
    constexpr size_t kShown = 64;
    std::string shown(path.substr(0, kShown));
    if (path.size() > kShown) shown += "...";
    throw ApiError(ErrorKind::NotFound, "There is no operation at " + shown + ".");
}

// Hourly and per-minute settings are divided down to rates per second: 60 login failures a minute
// allow one each second after the burst. The first password task is posted from the body, once
// every member exists, because it uses the once flag and the hash, which are declared after the
// pool.
BackendService::BackendService(const ServerSettings& settings, Database& database)
    : settings_(settings),
      db_(database),
      rateLimiter_(settings.rateLimitPerSecond, settings.rateLimitBurst),
      addressCalls_(settings.addressRateLimitPerSecond, settings.addressRateBurst),
      newAccounts_(settings.newAccountsPerHour / 3600, settings.newAccountBurst),
      loginFailuresByAddress_(settings.loginFailuresPerMinute / 60, settings.loginFailureBurst),
      loginFailuresByAccount_(settings.loginFailuresPerMinute / 60, settings.loginFailureBurst),
      adminFailures_(kAdminFailuresPerSecond, kAdminFailureBurst),
      sessions_(settings.sessionCacheSeconds),
      // SQLite reads a record from memory it maps; PostgreSQL in a round trip to another process.
      savedData_(database.dialect() == SqlDialect::Postgres ? settings.postgresSaveCacheBytes : 0),
      leaderboards_(makeLeaderboards(database)),
      passwordWork_(settings.passwordThreads, settings.passwordQueue) {
    // Made ahead, so that the first unknown address does not take longer than the rest.
    passwordWork_.post([this] { unknownAccountHash(); });
}

// call_once lets threads that arrive while the hash is being made wait for it, and later calls get
// the same string. If hashing throws, the flag stays unset and the next call tries again.
const std::string& BackendService::unknownAccountHash() {
    std::call_once(unknownAccountHashMade_, [this] { unknownAccountHash_ = hashPassword(newSessionTicket()); });
    return unknownAccountHash_;
}

// Compares the label before the first dot with the served titles, ignoring case, and returns the
// spelling from the settings: "abcd.backend.example" gives "ABCD". That spelling matters, since
// authenticate and checkLoginTitle compare titles exactly. A host with no dot, such as
// "localhost:8080", names no title.
std::string BackendService::titleFromHost(std::string_view host) const {
    auto dot = host.find('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string_view label = host.substr(0, dot);
    for (const auto& title : settings_.titles) {
        if (title.size() != label.size()) continue;
        if (std::equal(title.begin(), title.end(), label.begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return title;
    }
    return {};
}

void BackendService::handle(const ApiCall& call, Respond respond) {
    // `respond` is copied into each operation: if one throws before answering, it is still here.
    static const std::string kClient = "/Client/";
    static const std::string kAdmin = "/Admin/";
    try {
        // Counted before any other work, so that a call over the limit costs no session lookup or
        // parsing.
        if (call.addressLimited && !addressCalls_.allowAddress(call.clientKey, steadySecondsNow()))
            tooManyCalls();
        if (call.path.rfind(kAdmin, 0) == 0) {
            handleAdmin(std::string(call.path.substr(kAdmin.size())), call, respond);
            return;
        }
        if (call.path.rfind(kClient, 0) != 0) noOperationAt(call.path);
        const std::string_view op = call.path.substr(kClient.size());
        if (op == "LoginWithAndroidDeviceID") return loginWithAndroidDeviceId(call, respond);
        if (op == "LoginWithKongregate") return loginWithKongregate(call, respond);
        if (op == "LoginWithEmailAddress") return loginWithEmailAddress(call, respond);

        // The search starts after the three login names, which were handled above. Unknown
        // operations are thus refused before a ticket is looked up. The logins must stay first in
        // kClientOperations, in step with kLoginOperationCount.
        const auto authenticated = kClientOperations.begin() + kLoginOperationCount;
        if (std::find(authenticated, kClientOperations.end(), op) == kClientOperations.end())
            noOperationAt(call.path);

        Caller caller = authenticate(call);
        // Keyed by the player's number, so all sessions of one player share a single allowance.
        if (!rateLimiter_.allowPlayer(caller.playerRef, steadySecondsNow())) tooManyCalls();
        RequestFields f = RequestFields::parse(call.body);
        if (op == "UpdateUserTitleDisplayName") return updateUserTitleDisplayName(caller, f, respond);
        if (op == "UpdateUserData") return updateUserData(caller, f, respond);
        if (op == "UpdatePlayerStatistics") return updatePlayerStatistics(caller, f, respond);
        if (op == "GetUserData") return respond(getUserData(caller, f));
        if (op == "GetTime") return respond(getTime(f));
        if (op == "GetTitleData") return respond(getTitleData(caller.titleId, f));
        if (op == "GetLeaderboard") return respond(getLeaderboard(caller, f));
        // Reached only for GetLeaderboardAroundPlayer, the one listed name not tested above. A
        // name added to kClientOperations without its own branch would end up here.
        return respond(getLeaderboardAroundPlayer(caller, f));
    } catch (const ApiError& e) {
        respond(errorReply(e));
    } catch (const std::exception& e) {
        respond(internalError(e));
    }
}

BackendService::Caller BackendService::authenticate(const ApiCall& call) {
    if (call.authorization.empty())
        throw ApiError(ErrorKind::NotAuthenticated, "This call needs the X-Authorization header of a login.");
    const double now = steadySecondsNow();
    // The cache is searched by the ticket itself, the database by its SHA-256 hash. The checks
    // below run for a cached session as well, so one that expires while cached is still refused.
    std::shared_ptr<const records::Session> session = sessions_.find(call.authorization, now);
    if (!session) {
        const std::string ticketHash = sha256Hex(call.authorization);
        auto stored = db_.read([&](SqlConnection& c) { return records::findSession(c, ticketHash); });
        if (!stored) throw ApiError(ErrorKind::InvalidSessionTicket, "The session ticket is not valid.");
        session = sessions_.remember(call.authorization, std::move(*stored), now);
    }
    // A ticket works only for the title it was issued for, and only while this server serves it.
    if (!settings_.titles.count(session->titleId) ||
        (!call.hostTitle.empty() && call.hostTitle != session->titleId))
        throw ApiError(ErrorKind::InvalidSessionTicket, "The session ticket belongs to another title.");
    // Expiry is a calendar time and needs the Unix clock; the steady clock above serves only the
    // cache's ages. A session ends at the very second of expiresAt.
    if (session->expiresAt <= unixSecondsNow())
        throw ApiError(ErrorKind::AuthTokenExpired, "The session ticket has expired; log in again.");
    if (session->banned) throw ApiError(ErrorKind::AccountBanned, "The account is banned.");
    return Caller(std::move(session));
}

void BackendService::checkRate(const std::string& key) {
    if (!rateLimiter_.allow(key, steadySecondsNow())) tooManyCalls();
}

void BackendService::writeThenRespond(std::function<Reply(SqlConnection&)> op, Respond respond,
                                      uint64_t orderKey) {
    // Both callbacks may run after this function has returned, so they share ownership of the
    // reply: the first fills it in the writer, the second sends it.
    auto reply = std::make_shared<Reply>();
    db_.write(orderKey, [op = std::move(op), reply](SqlConnection& c) { *reply = op(c); },
              [reply, respond = std::move(respond)](std::exception_ptr error) {
                  // The reply is sent only when the write reports no error; otherwise whatever
                  // `op` left in it is ignored. The exception is rethrown here just to sort it by
                  // type: an ApiError keeps its own answer, and a database error is logged and
                  // answered as ServiceUnavailable, which tells the client to try again.
                  if (!error) return respond(std::move(*reply));
                  try {
                      std::rethrow_exception(error);
                  } catch (const ApiError& e) {
                      respond(errorReply(e));
                  } catch (const SqlError& e) {
                      Log::error(std::string("event=write_failed reason=\"") + e.what() + "\"");
                      respond(errorReply(ErrorKind::ServiceUnavailable,
                                         "The data could not be stored; try again."));
                  } catch (const std::exception& e) {
                      respond(internalError(e));
                  }
              });
}

// Serves the cached copy while it is younger than titleDataCacheSeconds. The lock is not held
// during the database read, so readers of other titles do not wait for it, though several calls
// may read the same title at once. Callers share a constant object, which stays valid for them
// after the cache entry is replaced or erased.
std::shared_ptr<const BackendService::TitleData> BackendService::titleData(const std::string& titleId) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(titleDataMutex_);
        auto it = titleDataCache_.find(titleId);
        if (it != titleDataCache_.end() &&
            now - it->second.fetched < std::chrono::seconds(settings_.titleDataCacheSeconds))
            return it->second.data;
    }
    TitleData read{db_.read([&](SqlConnection& c) { return records::listTitleData(c, titleId); }), {}};
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [key, value] : read.entries) all[key] = value;
    // One value that is not UTF-8 must not make every player's title data fail: it is sent
    // with replacement characters.
    read.allKeysAnswer = nlohmann::json{{"Data", all}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto data = std::make_shared<const TitleData>(std::move(read));
    std::lock_guard lock(titleDataMutex_);
    // The age counts from `now`, taken before the read, so a slow read shortens the entry's life
    // instead of making the data look fresher.
    titleDataCache_[titleId] = CachedTitleData{now, data};
    return data;
}

void BackendService::forgetTitleData(const std::string& titleId) {
    std::lock_guard lock(titleDataMutex_);
    titleDataCache_.erase(titleId);
}

// A login has no session yet, so its title is checked here. It must be served, and it must match
// the host's title if the host names one; an empty hostTitle sets no limit.
void BackendService::checkLoginTitle(const ApiCall& call, const std::string& titleId) const {
    if (!settings_.titles.count(titleId) || (!call.hostTitle.empty() && call.hostTitle != titleId))
        throw ApiError(ErrorKind::InvalidTitleId, "This server does not serve the title " + titleId + ".");
}

std::optional<records::Player> BackendService::findPlayerOf(const Caller& caller,
                                                            const std::optional<std::string>& playerId) {
    // A missing or empty id means the caller. Any other id is looked up within the caller's own
    // title.
    const std::string id = playerId && !playerId->empty() ? *playerId : caller.playerId;
    return db_.read([&](SqlConnection& c) { return records::findPlayerById(c, caller.titleId, id); });
}

}  // namespace hr::server
