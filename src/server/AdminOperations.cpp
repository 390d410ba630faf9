/*
 * Carries out an operator's changes to statistics, bans, gifts and e-mail logins as record reads
 * and writes on the connection it is given, and checks the texts and amounts that go into them.
 * The changing functions look up what they need before writing and refuse with an ApiError, while
 * the checking helpers report through their return value. The current time is passed in as `now`.
 * No transaction is opened here, so undoing the earlier writes after a throw is left to the
 * caller's transaction.
 */
#include "server/AdminOperations.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/DateTime.h"
#include "server/Crypto.h"
#include "server/api/ApiError.h"

namespace hr::server::admin {

namespace {
constexpr int64_t kMostGiftAmount = 2000000000;
}  // namespace

records::StatisticDefinition defineStatistic(SqlConnection& c, const std::string& titleId,
                                             const std::string& name, std::optional<Aggregation> aggregation,
                                             std::optional<ResetInterval> interval, int64_t now,
                                             DefineMode mode) {
    auto existing = records::findDefinition(c, titleId, name);
    if (mode == DefineMode::Create && existing)
        throw ApiError(ErrorKind::StatisticNameConflict, "The statistic " + name + " already exists.");
    if (mode == DefineMode::Update && !existing)
        throw ApiError(ErrorKind::StatisticNotFound, "The statistic " + name + " does not exist.");
    // Only Create gets here. Settings left out become Last and Never, and the first period starts
    // at `now`.
    if (!existing) {
        records::StatisticDefinition fresh;
        fresh.name = name;
        fresh.aggregation = aggregation.value_or(Aggregation::Last);
        fresh.interval = interval.value_or(ResetInterval::Never);
        fresh.periodStart = now;
        return records::ensureDefinition(c, titleId, fresh);
    }
    records::StatisticDefinition d = *existing;
    if (aggregation) d.aggregation = *aggregation;
    // versionAt must be asked before periodStart and interval change, so that it answers under the
    // old schedule. A statistic at version 5 gets base 5 and counts on from `now` under the new
    // interval. Sending the interval it already has leaves the running period untouched.
    if (interval && *interval != d.interval) {
        d.baseVersion = d.versionAt(now);
        d.periodStart = now;
        d.interval = *interval;
    }
    records::updateDefinition(c, titleId, d);
    return d;
}

int64_t resetStatistic(SqlConnection& c, const std::string& titleId, const std::string& name, int64_t now) {
    auto existing = records::findDefinition(c, titleId, name);
    if (!existing) throw ApiError(ErrorKind::StatisticNotFound, "The statistic " + name + " does not exist.");
    records::StatisticDefinition d = *existing;
    // The new base is one past the version in force: at version 7 it becomes 8, and its period
    // starts at `now`.
    d.baseVersion = d.versionAt(now) + 1;
    d.periodStart = now;
    records::updateDefinition(c, titleId, d);
    return d.baseVersion;
}

void setBanned(SqlConnection& c, const std::string& titleId, const std::string& playerId, bool banned,
               const std::string& reason) {
    auto player = records::findPlayerById(c, titleId, playerId);
    if (!player) throw ApiError(ErrorKind::AccountNotFound, "No player " + playerId + " in this title.");
    // Lifting a ban also clears the stored reason, whatever `reason` was passed.
    records::setBanned(c, player->ref, banned, banned ? reason : "");
}

std::string giftAmountProblem(const std::string& what, int64_t amount) {
    if (amount < 0 || amount > kMostGiftAmount) return what + " must be a whole number from 0 to 2000000000";
    return {};
}

std::optional<std::string> dayText(const std::string& text) {
    auto day = parseDateTime(text);
    if (!day) return std::nullopt;
    // The time of day is dropped: "2027-01-03 15:30:00" gives "2027-01-03 00:00:00".
    return formatDateTime(day->date());
}

void setGift(SqlConnection& c, const std::string& titleId, const Gift& gift) {
    if (!records::findPlayerById(c, titleId, gift.playerId))
        throw ApiError(ErrorKind::AccountNotFound, "No player " + gift.playerId + " in this title.");
    // All eight keys are written for every gift, with "0" for what it lacks, so no amount of an
    // earlier gift survives. Amounts are not checked here; giftAmountProblem has to be asked
    // beforehand.
    const std::pair<const char*, std::string> keys[] = {
        {"GiftId", gift.playerId},
        {"GiftDate", gift.day},
        {"GiftGold", std::to_string(gift.gold)},
        {"GiftBps", std::to_string(gift.bps)},
        {"GiftGems", std::to_string(gift.gems)},
        {"GiftOrbs", std::to_string(gift.orbs)},
        {"GiftKeys", std::to_string(gift.keys)},
        {"GiftSpeed", gift.doubleSpeed ? "1" : "0"},
    };
    for (const auto& [key, value] : keys) records::setTitleData(c, titleId, key, value);
}

std::optional<std::string> eventKeyValue(const std::string& key, const std::string& value,
                                         std::string& problem) {
    // Accepts a text only if the number uses all of it and fits a signed 32-bit integer: "12a", "
    // 5", "+5" and "" are refused. Callers store the number printed again, so "007" becomes "7".
    auto whole = [](const std::string& text) -> std::optional<int64_t> {
        int64_t n = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return n;
    };
    if (key == "TournamentDate") {
        auto date = parseDateTime(value);
        // A date equal to its own midnight has no time part; any other is refused rather than
        // rounded down.
        if (date && *date == date->date()) return formatDateTime(*date);
        problem = "TournamentDate must be a midnight, such as 2027-01-03 or 2027-01-03 00:00:00";
        return std::nullopt;
    }
    if (key == "TournamentType") {
        auto type = whole(value);
        if (type && *type >= 1 && *type <= 3) return std::to_string(*type);
        problem = "TournamentType must be 1 (highest wave), 2 (total waves) or 3 (enemies killed)";
        return std::nullopt;
    }
    if (key == "OnVersionNum") {
        if (auto version = whole(value)) return std::to_string(*version);
        problem = "OnVersionNum must be a whole number";
        return std::nullopt;
    }
    problem = "not an event key: " + key + " (TournamentDate, TournamentType or OnVersionNum)";
    return std::nullopt;
}

std::string normalizedEmail(const std::string& email) {
    std::string out = email;
    // Changes ASCII letters only, so the result does not depend on the locale and the bytes of
    // other UTF-8 characters stay intact. This text is the login's key, so changing the rule would
    // orphan stored logins.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch); });
    return out;
}

bool looksLikeEmail(const std::string& email) {
    // Wants exactly one "@" with something on both sides: "a@b" passes, while "@b", "a@" and
    // "a@b@c" do not.
    auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos;
}

std::string addEmailLogin(SqlConnection& c, const std::string& titleId, const std::string& email,
                          const std::string& passwordHash, int64_t now) {
    const std::string key = normalizedEmail(email);
    if (records::findLogin(c, titleId, "email", key))
        throw ApiError(ErrorKind::InvalidParams, "That e-mail address already has a login.",
                       {{"Email", {"The e-mail address is already in use."}}});
    const std::string playerId = newPlayerId();
    int64_t ref = records::insertPlayer(c, titleId, playerId, now);
    // The player must be inserted first, because the login refers to its number. If another login
    // took the key since the lookup, the throw lets the caller's transaction drop the new player
    // too.
    if (!records::insertLogin(c, titleId, "email", key, ref, passwordHash))
        throw ApiError(ErrorKind::ServiceUnavailable, "The login was created at the same moment elsewhere.");
    return playerId;
}

}  // namespace hr::server::admin
