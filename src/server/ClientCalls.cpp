// The eleven client operations of the protocol.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "server/AdminOperations.h"
#include "server/BackendService.h"
#include "server/Crypto.h"
#include "server/ServerTime.h"

namespace hr::server {

namespace {

// Upper bounds handed to the field parser, so that an over-long id or statistic name is turned
// away before it becomes part of a rate-limit key or a query.
constexpr size_t kMaxIdChars = 128;
constexpr size_t kMaxStatisticNameChars = 64;
constexpr int64_t kMaxLeaderboardResults = 100;
// Statistic values travel as int64_t but must fit a signed 32-bit integer. The upper bound also
// caps StartPosition, so adding a row index to it stays far from overflow in 64 bits.
constexpr int64_t kInt32Min = -2147483648LL;
constexpr int64_t kInt32Max = 2147483647LL;

// The row does not carry its rank, so the caller passes it, counted from 0. DisplayName is left
// out rather than sent empty when the player has none.
nlohmann::json leaderboardEntry(const records::LeaderboardRow& row, int64_t position) {
    nlohmann::json entry = {{"PlayFabId", row.playerId}, {"StatValue", row.value}, {"Position", position}};
    if (!row.displayName.empty()) entry["DisplayName"] = row.displayName;
    return entry;
}

// The client's address for the limits per address; 0 where none applies.
uint64_t limitedAddress(const ApiCall& call) {
    // The logins test this value for being non-zero before they consult a limiter per address, so
    // 0 switches those limits off for the call.
    return call.addressLimited ? call.clientKey : 0;
}

}  // namespace

// ---- Logins ----

void BackendService::loginWithAndroidDeviceId(const ApiCall& call, Respond respond) {
    RequestFields f = RequestFields::parse(call.body);
    std::string titleId = f.requiredString("TitleId", 1, 64);
    std::string deviceId = f.requiredString("AndroidDeviceId", 1, kMaxIdChars);
    bool create = f.optionalBool("CreateAccount", false);
    f.finish();
    checkLoginTitle(call, titleId);
    // Title and login kind are part of the key, so the same id under another title or another kind
    // of login is counted separately.
    checkRate("login:" + titleId + ":android:" + deviceId);
    // No secret belongs to this kind of login: the null check makes finishLogin() accept an
    // existing login by its id alone, and the empty string is what it stores with a new one.
    finishLogin(limitedAddress(call), titleId, "android", deviceId, create, "", nullptr, std::move(respond));
}

void BackendService::loginWithKongregate(const ApiCall& call, Respond respond) {
    RequestFields f = RequestFields::parse(call.body);
    std::string titleId = f.requiredString("TitleId", 1, 64);
    std::string portalId = f.requiredString("KongregateId", 1, kMaxIdChars);
    std::string ticket = f.requiredString("AuthTicket", 1, 512);
    bool create = f.optionalBool("CreateAccount", false);
    f.finish();
    checkLoginTitle(call, titleId);
    checkRate("login:" + titleId + ":kongregate:" + portalId);
    // The portal cannot be asked from here whether the ticket is genuine, so the first ticket
    // seen for a portal id is trusted and every later login must bring the same one; it is kept
    // only as a digest.
    std::string ticketHash = sha256Hex(ticket);
    // The digest is passed twice because the two uses exclude each other: finishLogin() stores it
    // when it creates the login and runs the check when the login already exists.
    finishLogin(
        limitedAddress(call), titleId, "kongregate", portalId, create, ticketHash,
        [ticketHash](const records::Login& login) {
            // Runs inside the write, before any session is inserted, so the throw leaves the
            // caller without one. The digest is captured by value because the check is kept with
            // the queued work.
            if (!constantTimeEquals(login.secretHash, ticketHash))
                throw ApiError(ErrorKind::InvalidKongregateToken,
                               "The portal ticket does not match this portal account.");
        },
        std::move(respond));
}

// Works in two stages. The calling thread checks the limits and reads the stored hash; the
// password pool then verifies the password and hands a match to finishLogin(), which opens the
// session.
void BackendService::loginWithEmailAddress(const ApiCall& call, Respond respond) {
    RequestFields f = RequestFields::parse(call.body);
    std::string titleId = f.requiredString("TitleId", 1, 64);
    std::string email = f.requiredString("Email", 3, 254);
    std::string password = f.requiredString("Password", 6, 100);
    f.finish();
    checkLoginTitle(call, titleId);
    // One normalized form serves the rate limit, the failure limit and the lookup, so spellings
    // that normalize alike share one allowance and one login.
    const std::string key = admin::normalizedEmail(email);
    checkRate("login:" + titleId + ":email:" + key);
    // Failed logins are limited per address and per account, both known and unknown ones, so
    // that neither guessing one account's password nor trying many accounts goes far.
    const std::string accountKey = titleId + ":" + key;
    const uint64_t clientKey = limitedAddress(call);
    const double now = steadySecondsNow();
    // Here the limiters are only asked whether a token is left; tokens are taken further down,
    // after a password has failed, so a correct login uses none. Refusing at this point also
    // spares the costly hash.
    if (!loginFailuresByAccount_.hasToken(accountKey, now) ||
        (clientKey && !loginFailuresByAddress_.hasToken(clientKey, now)))
        throw ApiError(ErrorKind::APIClientRequestRateLimitExceeded,
                       "Too many failed logins in a short time; wait a minute.");
    auto login = db_.read([&](SqlConnection& c) { return records::findLogin(c, titleId, "email", key); });
    // An address without a login is checked against a hash of its own, so that its answer
    // takes as long as a wrong password's and tells nobody which addresses exist. argon2 takes
    // a large fraction of a second on purpose: not on a network thread, and only as many at
    // once as the pool holds.
    const bool known = login.has_value();
    // The closure owns copies of everything it needs, since it may run after this function has
    // returned. It also takes over respond, which is why a full pool is reported below by throwing
    // and not by calling respond.
    const bool queued = passwordWork_.tryPost([this, titleId, key, accountKey, password, known, clientKey,
                                               hash = known ? login->secretHash : std::string(),
                                               respond = std::move(respond)]() {
        // The order of the operands matters: with known first, && would skip the hash for an
        // unknown address and its answer would come back faster. With known last, the hash is
        // computed in both cases and an unknown address is still refused.
        const bool matches = verifyPassword(known ? hash : unknownAccountHash(), password) && known;
        if (!matches) {
            // The time is read again because waiting for the pool and hashing may have taken long
            // since the check above.
            const double failedAt = steadySecondsNow();
            loginFailuresByAccount_.allow(accountKey, failedAt);
            if (clientKey) loginFailuresByAddress_.allowAddress(clientKey, failedAt);
            respond(errorReply(ErrorKind::InvalidEmailOrPassword, "The e-mail address or the password is wrong."));
            return;
        }
        // Creation is off and the creator key is 0, so this path cannot make an account.
        // finishLogin() looks the login up again in its own write; if it has gone since the read
        // above, the answer is AccountNotFound. respond is copied, because captures are const in a
        // lambda that is not mutable.
        finishLogin(0, titleId, "email", key, false, "", nullptr, respond);
    });
    if (!queued)
        throw ApiError(ErrorKind::ServiceUnavailable, "Too many logins are being checked at once; try again.");
}

// The common end of the logins: one write finds or creates the account, checks secret and ban, and
// stores the session. newSecret matters only when a login is created, secretCheck only when one is
// found, and a creatorKey of 0 lifts the limit on new accounts.
void BackendService::finishLogin(uint64_t creatorKey, const std::string& titleId, const std::string& kind,
                                 const std::string& key, bool createAccount, std::string newSecret,
                                 std::function<void(const records::Login&)> secretCheck, Respond respond) {
    const int64_t lifetime = settings_.sessionLifetimeSeconds;
    // The new session goes into the cache once it is committed, so that the player's first call
    // after the login does not have to read it back from the database.
    struct OpenedSession {
        std::string ticket;
        records::Session session;
    };
    // Shared between two closures: the write fills it in, and the reply handler reads it once the
    // outcome is known.
    auto opened = std::make_shared<std::optional<OpenedSession>>();
    Respond rememberThenRespond = [this, opened, respond = std::move(respond)](Reply reply) {
        // Both conditions are needed: the write may have filled in the session and the reply may
        // still be an error, and then the cache must not learn a ticket that was not stored.
        if (reply.status == 200 && *opened)
            sessions_.remember((*opened)->ticket, (*opened)->session, steadySecondsNow());
        respond(std::move(reply));
    };
    writeThenRespond(
        [=, this](SqlConnection& c) {
            const int64_t now = unixSecondsNow();
            bool created = false;
            int64_t ref = 0;
            // Lookup and creation happen in the same write. A found login never reaches the
            // creation limit, and a missing one never reaches secretCheck.
            if (auto login = records::findLogin(c, titleId, kind, key)) {
                if (secretCheck) secretCheck(*login);
                ref = login->playerRef;
            } else {
                if (!createAccount) throw ApiError(ErrorKind::AccountNotFound, "User not found");
                // Counted where an account is really made, so that logging in again costs nothing.
                if (creatorKey && !newAccounts_.allowAddress(creatorKey, steadySecondsNow()))
                    throw ApiError(ErrorKind::APIClientRequestRateLimitExceeded,
                                   "Too many new accounts from this address; try again later.");
                // The player comes first because the login row needs its reference.
                ref = records::insertPlayer(c, titleId, newPlayerId(), now);
                // A false result is taken to mean that the same login was inserted in the
                // meantime. A retry then finds that login and takes the branch above.
                if (!records::insertLogin(c, titleId, kind, key, ref, newSecret))
                    throw ApiError(ErrorKind::ServiceUnavailable,
                                   "The account was created at the same moment; retry.");
                created = true;
            }
            // Read back for new and old accounts alike, since the public id, the ban flag and the
            // previous login time are all needed below.
            auto player = records::findPlayer(c, ref);
            if (!player) throw ApiError(ErrorKind::AccountNotFound, "User not found");
            // Comes after secretCheck, so a wrong portal ticket gets its own error and does not
            // reveal the ban, and before insertSession(), so a banned player gets no session.
            if (player->banned) throw ApiError(ErrorKind::AccountBanned, "The account is banned.");
            const std::string ticket = newSessionTicket();
            // Only the digest goes into the database; the ticket itself goes to the client and to
            // the session cache.
            const std::string ticketHash = sha256Hex(ticket);
            records::insertSession(c, ticketHash, ref, titleId, now + lifetime);
            // player was read before this call and keeps the old value, so LastLoginTime in the
            // answer is the previous login and not this one.
            records::touchLastLogin(c, ref, now);
            *opened = OpenedSession{ticket, records::Session{ref, player->playerId, titleId, now + lifetime}};
            nlohmann::json data = {
                {"SessionTicket", ticket}, {"PlayFabId", player->playerId}, {"NewlyCreated", created}};
            // lastLoginAt is in seconds and isoUtc() takes milliseconds. A new account has no
            // earlier login to report, so the field is left out.
            if (!created) data["LastLoginTime"] = isoUtc(player->lastLoginAt * 1000);
            return okReply(data);
        },
        std::move(rememberThenRespond));
}

// ---- Player data ----

void BackendService::updateUserTitleDisplayName(const Caller& caller, RequestFields& f, Respond respond) {
    std::string name = f.requiredString("DisplayName", 3, 25);
    f.finish();
    writeThenRespond(
        [caller, name](SqlConnection& c) {
            records::setDisplayName(c, caller.playerRef, name);
            return okReply({{"DisplayName", name}});
        },
        std::move(respond), caller.playerRef);
}

// Sorts the request into keys to set and keys to remove, checks both against the limits, and then
// merges them into the player's current data in a loop that starts over when the data has changed
// underneath. The reply handler keeps the cache of saved data in step with the outcome.
void BackendService::updateUserData(const Caller& caller, RequestFields& f, Respond respond) {
    // Data values that are null remove their key, as KeysToRemove does.
    std::vector<std::pair<std::string, std::string>> updates;
    std::vector<std::string> removals = f.optionalStringList("KeysToRemove", settings_.maxUserDataKeysPerCall)
                                            .value_or(std::vector<std::string>{});
    for (auto& [key, value] : f.optionalStringOrNullMap("Data").value_or(
             std::vector<std::pair<std::string, std::optional<std::string>>>{})) {
        if (value)
            updates.emplace_back(std::move(key), std::move(*value));
        else
            removals.push_back(std::move(key));
    }
    // Applies to the keys set in this call and to no others. Private is the default, so setting a
    // public key again without Permission makes it private.
    bool isPublic = false;
    if (auto permission = f.optionalString("Permission", 16)) {
        if (*permission == "Public")
            isPublic = true;
        else if (*permission != "Private")
            f.fail("Permission", "The field Permission must be Public or Private.");
    }
    std::set<std::string> seen;
    for (const auto& [key, value] : updates) {
        if (key.empty() || key.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            f.fail("Data", "Keys must not be empty and no text may contain the NUL character.");
        seen.insert(key);
    }
    // A key in both lists would silently end up removed, because the merge below applies removals
    // after updates; the contradiction is refused instead. A null value in Data counts as a
    // removal here too.
    for (const auto& key : removals)
        if (seen.count(key)) f.fail("KeysToRemove", "The key " + key + " is both set and removed.");
    f.finish();

    // Both lists share one allowance: with a limit of 10, six keys set and five removed make 11
    // and are refused. A key listed twice for removal counts twice.
    if (updates.size() + removals.size() > settings_.maxUserDataKeysPerCall)
        throw ApiError(ErrorKind::TooManyKeys, "At most " + std::to_string(settings_.maxUserDataKeysPerCall) +
                                                   " keys may change in one call.");
    for (const auto& [key, value] : updates) {
        // Sizes are in bytes, not characters. The message quotes just the first 64 bytes of the
        // key, so that an oversized key does not come back in full.
        if (key.size() > settings_.maxUserDataKeyBytes)
            throw ApiError(ErrorKind::KeyLengthExceeded, "The key " + key.substr(0, 64) + "... is too long.");
        if (value.size() > settings_.maxUserDataValueBytes)
            throw ApiError(ErrorKind::DataLengthExceeded,
                           "The value of " + key + " is longer than " +
                               std::to_string(settings_.maxUserDataValueBytes) + " bytes.");
    }
    const int64_t totalLimit = static_cast<int64_t>(settings_.maxUserDataTotalBytes);
    // What this save commits, for the cache once the commit is done.
    auto committed = std::make_shared<records::UserData>();
    writeThenRespond(
        [this, caller, updates = std::move(updates), removals = std::move(removals), isPublic, totalLimit,
         committed](SqlConnection& c) {
            const int64_t nowMs = unixMillisNow();
            // The data as this process last committed it, or else as stored. Another server
            // process may have stored this player's data since (or between the read and the
            // write); then the write changes nothing, and the call is applied to the data read
            // again.
            std::optional<records::UserData> remembered = savedData_.find(caller.playerRef);
            // Each round builds the complete new data and tries to store it. It ends by returning
            // after a successful write or by throwing when the stored data would grow too large;
            // otherwise the next round reads from the database.
            for (;;) {
                // Has to be noted before the reset below, since the size check still needs to know
                // where this round's data came from.
                const bool fromMemory = remembered.has_value();
                records::UserData current =
                    remembered ? std::move(*remembered) : records::findUserData(c, caller.playerRef);
                // An optional that has been moved from still holds a value. Without the reset, the
                // next round would take that emptied data for the player's data instead of reading
                // the database.
                remembered.reset();
                std::map<std::string, records::UserDataEntry> byKey;
                // The key is copied before the entry is moved, as a pair builds its first member
                // first. Afterwards the texts in current.entries are moved out, so
                // replaceUserData() can rely on current's version but not on its entries.
                for (auto& entry : current.entries) byKey.emplace(entry.key, std::move(entry));
                // Replaces the whole entry, including permission and time. Entries the call does
                // not name keep theirs.
                for (const auto& [key, value] : updates)
                    byKey.insert_or_assign(key, records::UserDataEntry{key, value, isPublic, nowMs});
                for (const auto& key : removals) byKey.erase(key);
                // The version rises by one with each save, even one that changes no key: data at
                // version 7 is stored as 8, and the client receives DataVersion 8.
                records::UserData next{true, current.version + 1, {}};
                int64_t total = 0;
                for (auto& [key, entry] : byKey) {
                    // Keys count towards the total as well as values: the key "gold" with the
                    // value "150" adds 7 bytes.
                    total += static_cast<int64_t>(key.size() + entry.value.size());
                    next.entries.push_back(std::move(entry));
                }
                // Another process may have removed keys since this one saved: only the data as
                // stored decides a refusal.
                if (total > totalLimit && fromMemory) continue;
                if (total > totalLimit)
                    throw ApiError(ErrorKind::TotalDataSizeExceeded,
                                   "The player's data would exceed " + std::to_string(totalLimit) + " bytes.");
                // A false result means the stored data was no longer what current describes.
                // Nothing was written, and the loop goes round again with fresh data.
                if (records::replaceUserData(c, caller.playerRef, current, next)) {
                    // Built before next is moved into committed.
                    const std::string reply = "{\"DataVersion\":" + std::to_string(next.version) + "}";
                    *committed = std::move(next);
                    return okReplyOfText(reply);
                }
            }
        },
        [this, playerRef = caller.playerRef, committed, respond = std::move(respond)](Reply reply) {
            // Not committed, or refused: what is stored is not known here any more.
            if (reply.status == 200 && committed->stored)
                savedData_.remember(playerRef, *committed);
            else
                savedData_.forget(playerRef);
            // The cache is settled before the answer leaves, so a save the client sends on
            // receiving it already finds the new state.
            respond(std::move(reply));
        },
        caller.playerRef);
}

// Reads from the database and not from the cache of saved data, for the caller's own data as well
// as for another player's.
Reply BackendService::getUserData(const Caller& caller, RequestFields& f) {
    auto playerId = f.optionalString("PlayFabId", kMaxIdChars);
    auto keys = f.optionalStringList("Keys", 1000);
    auto ifChangedFrom = f.optionalInt("IfChangedFromDataVersion", 0, INT64_MAX);
    f.finish();
    auto target = findPlayerOf(caller, playerId);
    if (!target) throw ApiError(ErrorKind::AccountNotFound, "No such player in this title.");
    const bool self = target->ref == caller.playerRef;
    const records::UserData stored =
        db_.read([&](SqlConnection& c) { return records::findUserData(c, target->ref); });
    const int64_t version = stored.version;
    // Starts as an object so that a result without entries is sent as {} and not as null.
    nlohmann::json data = nlohmann::json::object();
    // With version 8 stored, a client that names 7 gets the entries, while one that names 8 gets
    // an empty Data and DataVersion 8, which tells it that its copy is current.
    if (!ifChangedFrom || version > *ifChangedFrom) {
        std::set<std::string> wanted;
        // A Keys list that is present but empty selects nothing, whereas leaving Keys out selects
        // every entry the caller may see.
        if (keys) wanted.insert(keys->begin(), keys->end());
        for (const auto& e : stored.entries) {
            if (!self && !e.isPublic) continue;  // others see only what the owner made public
            if (keys && !wanted.count(e.key)) continue;
            data[e.key] = {{"Value", e.value},
                           {"LastUpdated", isoUtc(e.updatedAtMs)},
                           {"Permission", e.isPublic ? "Public" : "Private"}};
        }
    }
    return okReply({{"PlayFabId", target->playerId}, {"DataVersion", version}, {"Data", data}});
}

// ---- Time and title data ----

Reply BackendService::getTime(RequestFields& f) {
    f.finish();
    // The one answer every player asks for several times a minute: written as text, since a
    // JSON value of one field cost more than the rest of the call, and in place, so that the
    // answer's body is its only allocation.
    char data[] = "{\"Time\":\"YYYY-MM-DDTHH:MM:SS.mmmZ\"}";
    // The text before the time is 9 characters long, so the 24 characters of the time replace the
    // placeholder exactly. Writing more, even a terminating NUL, would destroy the closing quote.
    writeIsoUtc(unixMillisNow(), data + std::strlen("{\"Time\":\""));
    // Minus one leaves out the array's terminating NUL: 9 + 24 + 2 characters make a body of 35
    // bytes.
    return okReplyOfText(std::string_view(data, sizeof data - 1));
}

Reply BackendService::getTitleData(const std::string& titleId, RequestFields& f) {
    auto keys = f.optionalStringList("Keys", 1000);
    f.finish();
    auto title = titleData(titleId);
    // The answer for all keys is kept ready as text with the title data, so the common request
    // builds no JSON.
    if (!keys) return okReplyOfText(title->allKeysAnswer);
    nlohmann::json data = nlohmann::json::object();
    // The set drops repeated names, and a key the title does not have is simply missing from the
    // answer.
    const std::set<std::string> wanted(keys->begin(), keys->end());
    for (const auto& [key, value] : title->entries)
        if (wanted.count(key)) data[key] = value;
    return okReply({{"Data", data}});
}

// ---- Statistics and leaderboards ----

void BackendService::updatePlayerStatistics(const Caller& caller, RequestFields& f, Respond respond) {
    std::vector<std::pair<std::string, int64_t>> updates;
    auto list = f.optionalObjectList("Statistics", 100);
    if (!list) f.fail("Statistics", "The Statistics field is required.");
    // An absent list becomes an empty one here, so control can go on to finish() even if fail()
    // returns.
    for (auto& item : list.value_or(std::vector<RequestFields>{})) {
        std::string name = item.requiredString("StatisticName", 1, kMaxStatisticNameChars);
        int64_t value = item.requiredInt("Value", kInt32Min, kInt32Max);
        // Each item is a RequestFields of its own on which finish() is not called; it is handed to
        // f so that the one finish() below covers it.
        f.absorb(item);
        updates.emplace_back(name, value);
    }
    f.finish();
    // Filled by the write and read by the reply handler, which outlive this function; hence the
    // shared ownership.
    auto changed = std::make_shared<std::vector<CommittedValue>>();
    writeThenRespond(
        [this, caller, updates, changed](SqlConnection& c) {
            changed->clear();  // a batch that is run again runs its writes again
            // Taken once, so that all values of the call are assigned to board versions by the
            // same moment, even when a reset falls in between.
            const int64_t now = unixSecondsNow();
            definitions_.revalidate(c);
            std::vector<records::ValueToWrite> values;
            for (const auto& [name, written] : updates) {
                const records::StatisticDefinition def = definitions_.definitionOf(c, caller.titleId, name, now);
                // Every value draws its own reach order, in the order of the request.
                values.push_back({def.id, def.versionAt(now), def.aggregation, written, nextReachOrder()});
            }
            writeStatisticValues(*leaderboards_, c, caller.playerRef, values, *changed);
            return okReplyOfText("{}");
        },
        [this, changed, respond = std::move(respond)](Reply reply) {
            // The in-memory boards hear of the new values only after a successful reply, and
            // before the client does, so they do not show values that were refused.
            if (reply.status == 200) leaderboards_->committed(*changed);
            respond(std::move(reply));
        },
        caller.playerRef);
}

Reply BackendService::getLeaderboard(const Caller& caller, RequestFields& f) {
    std::string name = f.requiredString("StatisticName", 1, kMaxStatisticNameChars);
    int64_t start = f.requiredInt("StartPosition", 0, kInt32Max);
    int64_t count = f.optionalInt("MaxResultsCount", 1, kMaxLeaderboardResults).value_or(10);
    auto version = f.optionalInt("Version", 0, INT64_MAX);
    f.finish();
    const int64_t now = unixSecondsNow();
    return db_.read([&](SqlConnection& c) {
        nlohmann::json board = nlohmann::json::array();
        auto def = records::findDefinition(c, caller.titleId, name);
        // A statistic nobody has written yet is an empty board, not an error.
        const int64_t v = version ? *version : def ? def->versionAt(now) : 0;
        if (def) {
            auto rows = leaderboards_->page(c, def->id, v, start, count);
            // Positions follow from the offset and are not stored: with start 20, the third row (i
            // = 2) stands at position 22.
            for (size_t i = 0; i < rows.size(); ++i)
                board.push_back(leaderboardEntry(rows[i], start + static_cast<int64_t>(i)));
        }
        nlohmann::json data = {{"Leaderboard", board}, {"Version", v}};
        // Computed from the current time, so it is the next reset of the running board even when
        // an older version was requested. It is left out when nextReset() gives none.
        if (def)
            if (auto next = nextReset(def->interval, now)) data["NextReset"] = isoUtc(*next * 1000);
        return okReply(data);
    });
}

Reply BackendService::getLeaderboardAroundPlayer(const Caller& caller, RequestFields& f) {
    auto playerId = f.optionalString("PlayFabId", kMaxIdChars);
    std::string name = f.requiredString("StatisticName", 1, kMaxStatisticNameChars);
    int64_t count = f.optionalInt("MaxResultsCount", 1, kMaxLeaderboardResults).value_or(10);
    auto version = f.optionalInt("Version", 0, INT64_MAX);
    f.finish();
    auto target = findPlayerOf(caller, playerId);
    if (!target) throw ApiError(ErrorKind::AccountNotFound, "No such player in this title.");
    const int64_t now = unixSecondsNow();
    return db_.read([&](SqlConnection& c) {
        auto def = records::findDefinition(c, caller.titleId, name);
        const int64_t v = version ? *version : def ? def->versionAt(now) : 0;
        const int64_t total = def ? leaderboards_->count(c, def->id, v) : 0;
        // Empty both when the statistic has no definition and when the player has no value in this
        // version; the code below treats the two alike.
        const auto place = def ? leaderboards_->placeOf(c, def->id, v, target->ref) : std::nullopt;
        const bool stored = place.has_value();
        // A player without a value stands after everyone else, with 0.
        const int64_t position = stored ? *place : total;
        const int64_t size = stored ? total : total + 1;
        // Centres the window on the player, then shifts it to stay on the board. With count 10 and
        // size 100, position 50 gives first 46; position 98 gives min(94, 90) = 90, so the page
        // stays full; position 2 gives -2, raised to 0. A board smaller than count also starts at
        // 0.
        int64_t first = std::max<int64_t>(0, std::min(position - (count - 1) / 2, size - count));
        int64_t last = std::min(size, first + count);  // exclusive
        nlohmann::json board = nlohmann::json::array();
        if (def && first < total) {
            // Only stored rows are asked for, without the added one. With 5 stored values, count 3
            // and a player who has none, position is 5, size 6, first 3 and last 6: the page asks
            // for 2 rows, at positions 3 and 4.
            auto rows = leaderboards_->page(c, def->id, v, first, std::min(last, total) - first);
            for (size_t i = 0; i < rows.size(); ++i)
                board.push_back(leaderboardEntry(rows[i], first + static_cast<int64_t>(i)));
        }
        // Appended after the stored rows, which keeps the board in order of position. Without a
        // definition this is the only row.
        if (!stored && position < last)
            board.push_back(leaderboardEntry(
                records::LeaderboardRow{target->playerId, target->displayName, 0}, position));
        return okReply({{"Leaderboard", board}, {"Version", v}});
    });
}

}  // namespace hr::server
