#pragma once
// Calendar date-times to the second, and spans between them.
//
// All calendar logic of the game runs on the backend's clock, which is UTC; a DateTime carries no
// time zone. The earliest value, 0001-01-01 00:00:00, is what a clock holds before the first
// server time arrives; the latest is 9999-12-31 23:59:59, the last one a four-digit year can
// write. Whole seconds are the resolution, so every value survives its text form. The calendar
// is the Gregorian one, extended back before its introduction.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan fromSeconds(int64_t seconds) { return TimeSpan(seconds); }
    // Most second counters of the game are int; without this overload they would be ambiguous.
    static constexpr TimeSpan fromSeconds(int seconds) { return TimeSpan(seconds); }
    // Whole seconds first, truncated toward zero, as every duration the game shows is built.
    // Not-a-number gives an empty span; values beyond the int64 range are held at its ends.
    static TimeSpan fromSeconds(double seconds);

    constexpr int64_t totalSecondsWhole() const { return seconds_; }
    constexpr double totalSeconds() const { return static_cast<double>(seconds_); }
    constexpr double totalMinutes() const { return static_cast<double>(seconds_) / 60.0; }
    constexpr double totalHours() const { return static_cast<double>(seconds_) / 3600.0; }
    constexpr double totalDays() const { return static_cast<double>(seconds_) / 86400.0; }

    // Components, not totals: hours of the day (0-23), minutes of the hour, seconds of the minute.
    // Negative spans have negative components, as the span's sign carries into each.
    constexpr int days() const { return static_cast<int>(seconds_ / 86400); }
    constexpr int hours() const { return static_cast<int>(seconds_ / 3600 % 24); }
    constexpr int minutes() const { return static_cast<int>(seconds_ / 60 % 60); }
    constexpr int seconds() const { return static_cast<int>(seconds_ % 60); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(seconds_ + o.seconds_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(seconds_ - o.seconds_); }

private:
    constexpr explicit TimeSpan(int64_t seconds) : seconds_(seconds) {}
    int64_t seconds_ = 0;
};

class DateTime {
public:
    constexpr DateTime() = default;  // the earliest value

    static constexpr DateTime minValue() { return DateTime(); }
    static constexpr DateTime maxValue() { return DateTime(kMaxSeconds); }
    // From calendar fields; std::nullopt for a day or time of day that does not exist, or a year
    // outside 1-9999.
    static std::optional<DateTime> fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    // Values before minValue() or after maxValue() are held at those ends, here and in
    // addSeconds(): a stored date must always be writable and readable again.
    static DateTime fromUnixSeconds(int64_t unixSeconds);
    // The current UTC time of this machine (only the backend and tools use it; the game uses
    // the backend's time).
    static DateTime utcNow();

    int64_t unixSeconds() const;
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const;  // 0 Sunday ... 6 Saturday

    DateTime date() const;  // midnight of the same day
    DateTime addSeconds(int64_t seconds) const;
    DateTime addDays(int days) const { return addSeconds(static_cast<int64_t>(days) * 86400); }

    constexpr auto operator<=>(const DateTime&) const = default;
    TimeSpan operator-(DateTime other) const { return TimeSpan::fromSeconds(seconds_ - other.seconds_); }
    DateTime operator+(TimeSpan span) const { return addSeconds(span.totalSecondsWhole()); }

    // Seconds since 0001-01-01 00:00:00.
    constexpr int64_t secondsSinceEpoch() const { return seconds_; }

private:
    // 9999-12-31 23:59:59: 3652059 days from the earliest value to 10000-01-01, less a second.
    static constexpr int64_t kMaxSeconds = 3652059LL * 86400 - 1;

    constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}
    int64_t seconds_ = 0;
};

// "yyyy-MM-dd HH:mm:ss", the form every stored date takes.
std::string formatDateTime(DateTime value);
// Reads that form and the ISO 8601 forms operators type into title data: a "T" between date and
// time, fractions of a second (dropped), a "Z" or a "+hh:mm", "-hh:mm", "+hhmm" or "-hhmm" offset
// (moved to UTC), or a date alone (its midnight). std::nullopt for anything else, including days
// that do not exist and times that a zone moves outside the range of DateTime.
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace hr
