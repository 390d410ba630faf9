#pragma once
// How a statistic combines a new value with the stored one, and when it starts a new version.
//
// Versions are never advanced by a timer: the current version is the stored base version plus
// the number of UTC period boundaries (midnight, Monday midnight, the first of the month)
// crossed since the period the base version began in. Every process computes the same answer
// from the same row, so nothing has to run at midnight and several servers never disagree.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hr::server {

enum class Aggregation { Last, Max, Sum };
enum class ResetInterval { Never, Day, Week, Month };

std::optional<Aggregation> parseAggregation(std::string_view text);
std::optional<ResetInterval> parseResetInterval(std::string_view text);
const char* aggregationName(Aggregation aggregation);
const char* resetIntervalName(ResetInterval interval);

// Which period of the interval a moment (Unix seconds, UTC) falls in; 0 for Never.
int64_t periodIndex(ResetInterval interval, int64_t unixSeconds);
int64_t currentVersion(int64_t baseVersion, ResetInterval interval, int64_t periodStart, int64_t now);
// The start of the next period after `now`; std::nullopt for Never.
std::optional<int64_t> nextReset(ResetInterval interval, int64_t now);

}  // namespace hr::server
