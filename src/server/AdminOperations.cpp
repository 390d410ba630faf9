#include "server/AdminOperations.h"

#include <algorithm>

#include "server/Crypto.h"
#include "server/api/ApiError.h"

namespace hr::server::admin {

records::StatisticDefinition defineStatistic(SqlConnection& c, const std::string& titleId,
                                             const std::string& name, std::optional<Aggregation> aggregation,
                                             std::optional<ResetInterval> interval, int64_t now,
                                             DefineMode mode) {
    auto existing = records::findDefinition(c, titleId, name);
    if (mode == DefineMode::Create && existing)
        throw ApiError(ErrorKind::StatisticNameConflict, "The statistic " + name + " already exists.");
    if (mode == DefineMode::Update && !existing)
        throw ApiError(ErrorKind::StatisticNotFound, "The statistic " + name + " does not exist.");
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
    d.baseVersion = d.versionAt(now) + 1;
    d.periodStart = now;
    records::updateDefinition(c, titleId, d);
    return d.baseVersion;
}

void setBanned(SqlConnection& c, const std::string& titleId, const std::string& playerId, bool banned,
               const std::string& reason) {
    auto player = records::findPlayerById(c, titleId, playerId);
    if (!player) throw ApiError(ErrorKind::AccountNotFound, "No player " + playerId + " in this title.");
    records::setBanned(c, player->ref, banned, banned ? reason : "");
}

std::string normalizedEmail(const std::string& email) {
    std::string out = email;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch); });
    return out;
}

bool looksLikeEmail(const std::string& email) {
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
    if (!records::insertLogin(c, titleId, "email", key, ref, passwordHash))
        throw ApiError(ErrorKind::ServiceUnavailable, "The login was created at the same moment elsewhere.");
    return playerId;
}

}  // namespace hr::server::admin
