#pragma once
// What an operator can change, as steps on one connection inside the caller's transaction.
// The admin API and the `admin` command line both run these, so both behave the same.

#include <cstdint>
#include <optional>
#include <string>

#include "server/Statistics.h"
#include "server/storage/Records.h"

namespace hr::server::admin {

enum class DefineMode { Create, Update };

// Create fails with StatisticNameConflict when the statistic exists, Update with
// StatisticNotFound when it does not. A new reset interval takes effect from `now`, keeping
// the version the statistic has at that moment.
records::StatisticDefinition defineStatistic(SqlConnection& c, const std::string& titleId,
                                             const std::string& name, std::optional<Aggregation> aggregation,
                                             std::optional<ResetInterval> interval, int64_t now,
                                             DefineMode mode);
// Starts a new version at once (the old one's values stay, as a past season). Returns it.
int64_t resetStatistic(SqlConnection& c, const std::string& titleId, const std::string& name, int64_t now);
// Throws AccountNotFound for an unknown player of that title.
void setBanned(SqlConnection& c, const std::string& titleId, const std::string& playerId, bool banned,
               const std::string& reason);
// Links an e-mail login to a new player; the password arrives already hashed. Returns the
// player id. Email addresses are compared without regard to case.
std::string addEmailLogin(SqlConnection& c, const std::string& titleId, const std::string& email,
                          const std::string& passwordHash, int64_t now);
std::string normalizedEmail(const std::string& email);
bool looksLikeEmail(const std::string& email);

}  // namespace hr::server::admin
