#pragma once
// The duration forms of timers, countdowns and time-played progress. Each prints the components
// of a span, not its totals: days, hours of the day (0-23), minutes of the hour and seconds of
// the minute, so "2h 3m" is what a span of 1 day 2 hours 3 minutes shows in hours and minutes.
// Durations held as double seconds become spans through TimeSpan::fromSeconds(double), which
// truncates toward zero first. A negative span prints its negative components ("-1h -5m"), so a
// countdown that may run past its end is held at zero by its screen.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace hr {

// The patterns the screens fill, exactly as they are shown.
inline constexpr std::string_view kHoursMinutesPattern = "{0:D1}h {1:D1}m";
inline constexpr std::string_view kDaysHoursMinutesPattern = "{0:D1}d {1:D1}h {2:D1}m";
inline constexpr std::string_view kDaysHoursPattern = "{0:D1}d {1:D1}h";
inline constexpr std::string_view kMinutesSecondsPattern = "{0:D1}m {1:D1}s";
inline constexpr std::string_view kDaysHoursProgressPattern = "{0:D1}d {1:D1}h / {2:D1}d {3:D1}h";
inline constexpr std::string_view kHoursMinutesProgressPattern = "{0:D1}h {1:D1}m / {2:D1}h {3:D1}m";

// Fills a composite pattern: "{n}" or "{n:Dk}" becomes argument n as a decimal integer of at
// least k digits ("D1": no leading zeros), "{{" and "}}" are literal braces. A placeholder that
// names no argument, or any other malformed brace, is copied as it stands rather than lost.
std::string fillPattern(std::string_view pattern, std::initializer_list<int64_t> args);

std::string formatHoursMinutes(TimeSpan span);                              // "2h 3m"
std::string formatDaysHoursMinutes(TimeSpan span);                          // "1d 2h 3m"
std::string formatDaysHours(TimeSpan span);                                 // "1d 2h"
std::string formatMinutesSeconds(TimeSpan span);                            // "2m 5s"
std::string formatDaysHoursProgress(TimeSpan current, TimeSpan target);     // "1d 2h / 3d 0h"
std::string formatHoursMinutesProgress(TimeSpan current, TimeSpan target);  // "1h 2m / 5h 0m"

// Days and hours for more than 86399 whole seconds (a day or more), else hours and minutes.
std::string formatAdaptiveCountdown(TimeSpan span);
// The same switch for a progress pair, decided by the target.
std::string formatAdaptiveProgress(TimeSpan current, TimeSpan target);

}  // namespace hr
