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

// A gift the game's players claim from the title data: one player, one day, the amounts.
struct Gift {
    std::string playerId;
    std::string day;  // "yyyy-MM-dd 00:00:00"
    int64_t gold = 0, bps = 0, gems = 0, orbs = 0, keys = 0;
    bool doubleSpeed = false;
};
// What is wrong with an amount of a gift (a whole number of 0 to 2,000,000,000), or empty.
std::string giftAmountProblem(const std::string& what, int64_t amount);
// Midnight of the day `text` names, as the game reads dates; std::nullopt when it names none.
std::optional<std::string> dayText(const std::string& text);
// Addresses the title's gift to `gift.playerId`, replacing any earlier one in one step. Throws
// AccountNotFound for an unknown player of that title.
void setGift(SqlConnection& c, const std::string& titleId, const Gift& gift);

// The title data keys of the timed events: "TournamentDate", "TournamentType", "OnVersionNum".
// Returns the value to store (a tournament date as its midnight), or std::nullopt with
// `problem` set for a key that is none of them or a value the game could not use: a date that is
// not a midnight (the game would never find its day), a type other than 1, 2 or 3, a version
// that is not a whole number.
std::optional<std::string> eventKeyValue(const std::string& key, const std::string& value,
                                         std::string& problem);
bool looksLikeEmail(const std::string& email);

}  // namespace hr::server::admin
