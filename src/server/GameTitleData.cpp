/*
 * Fills in a title's missing data keys with defaults and rolls its tournament date forward,
 * reading the stored keys once and writing only what has to change, so a repeated call on the same
 * day finds nothing left to do.
 */
#include "server/GameTitleData.h"

#include <map>

#include "platform/DateTime.h"
#include "server/storage/Records.h"

namespace hr::server {

std::string comingTournamentDate(int64_t unixNow) {
    DateTime today = DateTime::fromUnixSeconds(unixNow).date();
    int weekday = today.dayOfWeek();
    // Day 0 is Sunday and 3 is Wednesday: Monday (1) gives 3 - 1 = 2 days, Thursday (4) gives 7 -
    // 4 = 3.
    int daysAhead = weekday == 0 || weekday == 3 ? 0 : (weekday < 3 ? 3 - weekday : 7 - weekday);
    return formatDateTime(today.addDays(daysAhead));
}

bool seedGameTitleData(SqlConnection& c, const std::string& titleId, int64_t unixNow) {
    std::map<std::string, std::string> stored;
    for (auto& [key, value] : records::listTitleData(c, titleId)) stored[key] = value;

    // No gift is addressed to anyone until an operator names a player.
    const std::pair<const char*, const char*> defaults[] = {
        {"TournamentType", "1"}, {"OnVersionNum", "1"}, {"GiftId", ""},    {"GiftDate", ""},
        {"GiftGold", "0"},       {"GiftBps", "0"},      {"GiftGems", "0"}, {"GiftOrbs", "0"},
        {"GiftKeys", "0"},       {"GiftSpeed", "0"},
    };
    bool wrote = false;
    for (const auto& [key, value] : defaults) {
        // Presence decides, not content: a key stored with an empty value is kept.
        if (stored.count(key)) continue;
        records::setTitleData(c, titleId, key, value);
        wrote = true;
    }
    const std::string coming = comingTournamentDate(unixNow);
    auto current = stored.find("TournamentDate");
    std::optional<DateTime> currentDate;
    if (current != stored.end()) currentDate = parseDateTime(current->second);
    const DateTime today = DateTime::fromUnixSeconds(unixNow).date();
    // Both sides are compared with today's midnight, so a tournament dated today stays until the
    // day is over.
    if (!currentDate || *currentDate < today) {
        records::setTitleData(c, titleId, "TournamentDate", coming);
        wrote = true;
    }
    return wrote;
}

}  // namespace hr::server
