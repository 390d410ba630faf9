/*
 * Converts aggregation and reset names to and from text and does the calendar arithmetic behind
 * statistic versions. periodIndex numbers the periods of an interval without gaps, so
 * currentVersion can subtract two indexes to count the resets between them, and nextReset finds
 * where the following period starts. Nothing here keeps state; the results depend on the arguments
 * alone.
 */
#include "server/Statistics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/DateTime.h"

namespace hr::server {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, whatever the locale. Texts of different lengths compare unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Rounds down where plain division rounds towards zero: one second before 1970, -1 / 86400,
    // must be day -1 and not day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::optional<Aggregation> parseAggregation(std::string_view text) {
    // Compares against the names aggregationName returns, so whatever that writes can be read
    // back.
    for (Aggregation a : {Aggregation::Last, Aggregation::Max, Aggregation::Sum})
        if (equalsIgnoreCase(text, aggregationName(a))) return a;
    return std::nullopt;
}

std::optional<ResetInterval> parseResetInterval(std::string_view text) {
    for (ResetInterval r :
         {ResetInterval::Never, ResetInterval::Day, ResetInterval::Week, ResetInterval::Month})
        if (equalsIgnoreCase(text, resetIntervalName(r))) return r;
    if (equalsIgnoreCase(text, "daily")) return ResetInterval::Day;
    if (equalsIgnoreCase(text, "weekly")) return ResetInterval::Week;
    if (equalsIgnoreCase(text, "monthly")) return ResetInterval::Month;
    return std::nullopt;
}

const char* aggregationName(Aggregation aggregation) {
    switch (aggregation) {
        case Aggregation::Max:
            return "Max";
        case Aggregation::Sum:
            return "Sum";
        default:
            return "Last";
    }
}

const char* resetIntervalName(ResetInterval interval) {
    switch (interval) {
        case ResetInterval::Day:
            return "Day";
        case ResetInterval::Week:
            return "Week";
        case ResetInterval::Month:
            return "Month";
        default:
            return "Never";
    }
}

int64_t periodIndex(ResetInterval interval, int64_t unixSeconds) {
    const int64_t day = floorDiv(unixSeconds, 86400);
    switch (interval) {
        case ResetInterval::Day:
            return day;
        case ResetInterval::Week:
            // Day 0 gives 3 / 7 = 0, and day 4, the first Monday, gives 7 / 7 = 1.
            return floorDiv(day + 3, 7);  // 1970-01-01 was a Thursday; weeks start Monday
        case ResetInterval::Month: {
            DateTime t = DateTime::fromUnixSeconds(unixSeconds);
            // Consecutive across years: December 2025 is 24311 and January 2026 is 24312.
            return static_cast<int64_t>(t.year()) * 12 + (t.month() - 1);
        }
        default:
            return 0;
    }
}

int64_t currentVersion(int64_t baseVersion, ResetInterval interval, int64_t periodStart, int64_t now) {
    // Base version 3 with daily resets, begun on day 10 and asked on day 12, gives 5. A `now`
    // before the period's start counts as no reset, so the version never drops below the base.
    return baseVersion +
           std::max<int64_t>(0, periodIndex(interval, now) - periodIndex(interval, periodStart));
}

std::optional<int64_t> nextReset(ResetInterval interval, int64_t now) {
    const int64_t day = floorDiv(now, 86400);
    switch (interval) {
        case ResetInterval::Day:
            // Exactly at midnight this is the following midnight, never `now` itself.
            return (day + 1) * 86400;
        case ResetInterval::Week:
            // The week formula of periodIndex turned round: on day 0 it gives (0 + 1) * 7 - 3 = 4,
            // the Monday 1970-01-05.
            return ((floorDiv(day + 3, 7) + 1) * 7 - 3) * 86400;
        case ResetInterval::Month: {
            DateTime t = DateTime::fromUnixSeconds(now);
            int year = t.month() == 12 ? t.year() + 1 : t.year();
            int month = t.month() == 12 ? 1 : t.month() + 1;
            return DateTime::fromCivil(year, month, 1)->unixSeconds();
        }
        default:
            return std::nullopt;
    }
}

}  // namespace hr::server
