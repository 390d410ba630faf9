// Statistic versions come from the calendar alone; these cases pin the period boundaries.
#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "server/GameTitleData.h"
#include "server/Statistics.h"

namespace hr::server {
namespace {

// Unix seconds of a UTC date and time. The result of fromCivil() is dereferenced unchecked, so
// pass only dates that exist.
int64_t at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromCivil(year, month, day, hour, minute, second)->unixSeconds();
}

// The version grows by the number of calendar boundaries between start and now, not by elapsed
// time. One second across midnight adds 1, while 10 March 00:00:01 to 13 March 12:00 passes three
// midnights and gives 4 + 3 = 7. From 15 November to 28 February the firsts of December, January
// and February pass, again giving 7.
TEST(StatisticVersionTest, VersionsAdvanceAtUtcPeriodBoundaries) {
    struct Case {
        ResetInterval interval;
        int64_t start, now;
        int64_t expected;  // version, from base version 4
    } cases[] = {
        {ResetInterval::Never, at(2026, 1, 1), at(2030, 6, 1), 4},
        {ResetInterval::Day, at(2026, 3, 10, 23, 59, 59), at(2026, 3, 10, 23, 59, 59), 4},
        {ResetInterval::Day, at(2026, 3, 10, 23, 59, 59), at(2026, 3, 11), 5},
        {ResetInterval::Day, at(2026, 3, 10, 0, 0, 1), at(2026, 3, 13, 12), 7},
        // 2026-12-20 is a Sunday, 2026-12-21 a Monday: weeks turn at Monday midnight.
        {ResetInterval::Week, at(2026, 12, 20, 12), at(2026, 12, 20, 23, 59, 59), 4},
        {ResetInterval::Week, at(2026, 12, 20, 12), at(2026, 12, 21), 5},
        {ResetInterval::Week, at(2026, 12, 21), at(2026, 12, 27, 23), 4},
        {ResetInterval::Month, at(2026, 1, 31, 23), at(2026, 2, 1), 5},
        {ResetInterval::Month, at(2026, 11, 15), at(2027, 2, 28), 7},
        {ResetInterval::Day, at(2026, 3, 11), at(2026, 3, 10), 4},  // a clock that went back never lowers it
    };
    for (const auto& c : cases)
        EXPECT_EQ(currentVersion(4, c.interval, c.start, c.now), c.expected)
            << resetIntervalName(c.interval) << " " << c.start << " -> " << c.now;
}

TEST(StatisticVersionTest, NextResetIsTheNextBoundary) {
    EXPECT_EQ(nextReset(ResetInterval::Day, at(2026, 3, 10, 8)), at(2026, 3, 11));
    // The moment given is itself a Monday midnight, and the answer is a week later: the next reset
    // lies strictly after now.
    EXPECT_EQ(nextReset(ResetInterval::Week, at(2026, 12, 21)), at(2026, 12, 28));
    EXPECT_EQ(nextReset(ResetInterval::Month, at(2026, 12, 31, 23)), at(2027, 1, 1));
    // Without a reset interval there is no boundary, so the result is empty rather than a far
    // date.
    EXPECT_FALSE(nextReset(ResetInterval::Never, at(2026, 1, 1)).has_value());
}

// A Sunday or Wednesday counts as its own coming date for the whole day, so at 23:59 the answer is
// a midnight already past. From other days the nearer of the two ahead is taken: Thursday the 24th
// gives Sunday the 27th.
TEST(TournamentDateTest, TheComingSundayOrWednesdayAtMidnight) {
    struct Case {
        int64_t now;
        const char* expected;
    } cases[] = {
        {at(2026, 12, 20, 0), "2026-12-20 00:00:00"},  // Sunday: today
        {at(2026, 12, 20, 23, 59), "2026-12-20 00:00:00"},
        {at(2026, 12, 21, 9), "2026-12-23 00:00:00"},   // Monday -> Wednesday
        {at(2026, 12, 23, 15), "2026-12-23 00:00:00"},  // Wednesday: today
        {at(2026, 12, 24, 0), "2026-12-27 00:00:00"},   // Thursday -> Sunday
        {at(2026, 12, 26, 23, 59), "2026-12-27 00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(comingTournamentDate(c.now), c.expected) << c.now;
}

}  // namespace
}  // namespace hr::server
