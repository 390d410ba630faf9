#pragma once
// The protocol's operations, independent of the HTTP library that carries them.
//
// handle() answers every call exactly once through `respond`: reads and checks answer on the
// calling (network) thread, writes answer from the database writer after their commit, and
// password checks from a small pool of their own.

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Leaderboards.h"
#include "server/RateLimiter.h"
#include "server/ServerSettings.h"
#include "server/SessionCache.h"
#include "server/StatisticDefinitionCache.h"
#include "server/TaskPool.h"
#include "server/UserDataCache.h"
#include "server/api/Reply.h"
#include "server/api/RequestFields.h"
#include "server/storage/Database.h"
#include "server/storage/Records.h"

namespace hr::server {

// The operations answered at "/Client/<name>": the logins first, then those that need a session
// ticket.
inline constexpr std::array<std::string_view, 11> kClientOperations = {"LoginWithAndroidDeviceID",
                                                                       "LoginWithKongregate",
                                                                       "LoginWithEmailAddress",
                                                                       "UpdateUserTitleDisplayName",
                                                                       "UpdateUserData",
                                                                       "GetUserData",
                                                                       "GetTime",
                                                                       "GetTitleData",
                                                                       "UpdatePlayerStatistics",
                                                                       "GetLeaderboard",
                                                                       "GetLeaderboardAroundPlayer"};
inline constexpr size_t kLoginOperationCount = 3;

// A call's parts, seen in place in the request, which outlives handle(): copying them cost an
// allocation each (a save's body is 8 KB) on the network thread.
struct ApiCall {
    std::string_view path;           // "/Client/GetTime"
    const std::string& body;         // a std::string, since the JSON parser reads up to its NUL
    std::string_view authorization;  // X-Authorization, empty when absent
    std::string_view secretKey;      // X-SecretKey, empty when absent
    std::string hostTitle;           // the title the Host header names (TITLEID.example.com), if any
    // The client's address (the peer's, or the one a trusted proxy forwarded) as a number for
    // the limits and as text for the log; `addressLimited` is false for 127.0.0.1 and ::1, from
    // where a reverse proxy on the same machine that is not named would bring every player.
    uint64_t clientKey = 0;
    std::string_view clientAddress;
    bool addressLimited = false;
};

// Throws NotFound for a path no operation answers, repeating only the path's start.
[[noreturn]] void noOperationAt(std::string_view path);

using Respond = std::function<void(Reply)>;

class BackendService {
  public:
    BackendService(const ServerSettings& settings, Database& database);

    void handle(const ApiCall& call, Respond respond);
    // The title named by a Host header ("ABCD.backend.example:443" -> "ABCD") when this server
    // serves it; empty otherwise.
    std::string titleFromHost(std::string_view host) const;

    Database& database() { return db_; }
    const ServerSettings& settings() const { return settings_; }

  private:
    // The caller's session, shared with the session cache, so that a call and the writes it
    // queues copy none of its texts. Every copy holds the session its names refer to.
    struct Caller {
        explicit Caller(std::shared_ptr<const records::Session> s)
            : session(std::move(s)),
              playerRef(session->playerRef),
              playerId(session->playerId),
              titleId(session->titleId) {}
        std::shared_ptr<const records::Session> session;
        int64_t playerRef;
        const std::string& playerId;
        const std::string& titleId;
    };
    // A title's data as read, with the answer to a call that asks for every key already written:
    // that is what every player asks for several times a minute.
    struct TitleData {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string allKeysAnswer;
    };

    // Client calls
    void loginWithAndroidDeviceId(const ApiCall& call, Respond respond);
    void loginWithKongregate(const ApiCall& call, Respond respond);
    void loginWithEmailAddress(const ApiCall& call, Respond respond);
    void updateUserTitleDisplayName(const Caller& caller, RequestFields& f, Respond respond);
    void updateUserData(const Caller& caller, RequestFields& f, Respond respond);
    Reply getUserData(const Caller& caller, RequestFields& f);
    Reply getTime(RequestFields& f);
    Reply getTitleData(const std::string& titleId, RequestFields& f);
    void updatePlayerStatistics(const Caller& caller, RequestFields& f, Respond respond);
    Reply getLeaderboard(const Caller& caller, RequestFields& f);
    Reply getLeaderboardAroundPlayer(const Caller& caller, RequestFields& f);

    // Admin calls
    void handleAdmin(const std::string& operation, const ApiCall& call, Respond respond);

    // Shared steps
    Caller authenticate(const ApiCall& call);
    void checkLoginTitle(const ApiCall& call, const std::string& titleId) const;
    void checkRate(const std::string& key);
    // A hash of a password nobody has, checked for e-mail addresses without a login so that
    // they take as long as a wrong password does.
    const std::string& unknownAccountHash();
    // The login itself, inside the writer: find or create the player linked to (kind, key),
    // then open a session. `secretCheck` sees the stored secret of an existing login.
    // `creatorKey`: the address a new account counts against (0: none).
    void finishLogin(uint64_t creatorKey, const std::string& titleId, const std::string& kind,
                     const std::string& key, bool createAccount, std::string newSecret,
                     std::function<void(const records::Login&)> secretCheck, Respond respond);
    // Runs `op` in the writer and answers with what it left in its reply. Writes of the same
    // `orderKey` (a player's number) run in the order they were made.
    void writeThenRespond(std::function<Reply(SqlConnection&)> op, Respond respond, uint64_t orderKey = 0);
    std::shared_ptr<const TitleData> titleData(const std::string& titleId);
    void forgetTitleData(const std::string& titleId);
    std::optional<records::Player> findPlayerOf(const Caller& caller,
                                                const std::optional<std::string>& playerId);

    const ServerSettings& settings_;
    Database& db_;
    RateLimiter rateLimiter_;
    RateLimiter addressCalls_;
    RateLimiter newAccounts_;          // per address, taken when an account is created
    RateLimiter loginFailuresByAddress_;
    RateLimiter loginFailuresByAccount_;
    RateLimiter adminFailures_;        // per address, taken by each wrong admin key
    SessionCache sessions_;
    StatisticDefinitionCache definitions_;  // used by the writer
    UserDataCache savedData_;               // used by the writers
    std::unique_ptr<Leaderboards> leaderboards_;
    TaskPool passwordWork_;
    std::once_flag unknownAccountHashMade_;
    std::string unknownAccountHash_;

    struct CachedTitleData {
        std::chrono::steady_clock::time_point fetched;
        std::shared_ptr<const TitleData> data;
    };
    std::mutex titleDataMutex_;
    std::map<std::string, CachedTitleData> titleDataCache_;
};

}  // namespace hr::server
