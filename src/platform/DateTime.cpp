/*
 * Converts between seconds counted from 0001-01-01, calendar fields, Unix time and text. A
 * DateTime holds only the count; dates are worked out through std::chrono's calendar and times of
 * day through remainders. The count stays between 0 and the latest value, which keeps those
 * remainders from going negative. fromCivil() and parseDateTime() refuse what does not fit, while
 * fromUnixSeconds() and addSeconds() hold it at the nearest end.
 */
#include "platform/DateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace hr {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr int64_t kSecondsPerDay = 86400;
// 0001-01-01 counted in days from the Unix epoch, 1970-01-01.
constexpr int64_t kEarliestUnixDay =
    sys_days(year_month_day(std::chrono::year(1), std::chrono::January, std::chrono::day(1)))
        .time_since_epoch()
        .count();
// The earliest day is negative in Unix days, -719162, so the sign is turned: 719162 * 86400 =
// 62135596800 seconds lie between the two epochs.
constexpr int64_t kUnixEpochSeconds = -kEarliestUnixDay * kSecondsPerDay;

sys_days unixDayOf(int64_t secondsSinceEpoch) {
    // Day 0 becomes 0001-01-01 and day 719162 becomes 1970-01-01. The division drops the time of
    // day.
    return sys_days(days(secondsSinceEpoch / kSecondsPerDay + kEarliestUnixDay));
}

year_month_day civilDateOf(int64_t secondsSinceEpoch) {
    return year_month_day(unixDayOf(secondsSinceEpoch));
}

int64_t clampToRange(int64_t secondsSinceEpoch) {
    const int64_t latest = DateTime::maxValue().secondsSinceEpoch();
    return secondsSinceEpoch < 0 ? 0 : (secondsSinceEpoch > latest ? latest : secondsSinceEpoch);
}

// A cursor over date-time text that reads fixed-width fields.
class TextReader {
public:
    // The cursor moves only past what has matched, so a failed read leaves it where it was and
    // another form can be tried.
    explicit TextReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool next(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    bool skip(char c) {
        if (!next(c)) return false;
        ++pos_;
        return true;
    }

    // Exactly `width` decimal digits.
    bool number(size_t width, int& value) {
        // pos_ never passes the end, so this unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < width) return false;
        value = 0;
        for (size_t i = 0; i < width; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += width;
        return true;
    }

    // One or more decimal digits, whose value is not needed.
    bool skipDigits() {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// "+hh:mm", "-hh:mm", "+hhmm" or "-hhmm", as seconds east of UTC.
bool readZoneOffset(TextReader& in, int64_t& offsetSeconds) {
    // Gives 0 when neither sign is there, which the next line refuses.
    const int sign = in.skip('+') ? 1 : (in.skip('-') ? -1 : 0);
    if (sign == 0) return false;
    int hours = 0;
    int minutes = 0;
    if (!in.number(2, hours)) return false;
    // The result is ignored on purpose: the colon is optional.
    in.skip(':');
    if (!in.number(2, minutes) || hours > 23 || minutes > 59) return false;
    // "-05:30" gives -(18000 + 1800) = -19800, and "+0800" gives 28800.
    offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

}  // namespace

TimeSpan TimeSpan::fromSeconds(double seconds) {
    // Converting not-a-number or an out-of-range double to int64 is undefined, so those cases
    // leave before the cast. The cast itself truncates: -1.9 becomes -1.
    if (std::isnan(seconds)) return TimeSpan();
    // 2^63, the first double beyond the int64 range (its negative is the last one inside it).
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    if (seconds >= kBeyondInt64) return TimeSpan(std::numeric_limits<int64_t>::max());
    if (seconds < -kBeyondInt64) return TimeSpan(std::numeric_limits<int64_t>::min());
    return TimeSpan(static_cast<int64_t>(seconds));
}

std::optional<DateTime> DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    // Checked before the casts to unsigned, since the chrono month and day types cannot hold every
    // int.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const year_month_day date(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day)));
    // Catches days the month does not have: 2023-02-29 is refused, 2024-02-29 passes.
    if (!date.ok()) return std::nullopt;
    const int64_t dayNumber = sys_days(date).time_since_epoch().count() - kEarliestUnixDay;
    return DateTime(dayNumber * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::fromUnixSeconds(int64_t unixSeconds) {
    // Compared before adding, so that no int64 overflows.
    if (unixSeconds < -kUnixEpochSeconds) return minValue();
    if (unixSeconds > kMaxSeconds - kUnixEpochSeconds) return maxValue();
    return DateTime(unixSeconds + kUnixEpochSeconds);
}

DateTime DateTime::utcNow() {
    // Rounds down to the whole second.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return fromUnixSeconds(now.time_since_epoch().count());
}

int64_t DateTime::unixSeconds() const {
    // Negative for times before 1970.
    return seconds_ - kUnixEpochSeconds;
}

int DateTime::year() const {
    return static_cast<int>(civilDateOf(seconds_).year());
}
int DateTime::month() const {
    return static_cast<int>(static_cast<unsigned>(civilDateOf(seconds_).month()));
}
int DateTime::day() const {
    return static_cast<int>(static_cast<unsigned>(civilDateOf(seconds_).day()));
}
int DateTime::hour() const {
    // Evaluated left to right: the remainder leaves the second of the day, then the division
    // counts hours. Second 45296 gives 12 here, 34 in minute() and 56 in second().
    return static_cast<int>(seconds_ % kSecondsPerDay / 3600);
}
int DateTime::minute() const {
    return static_cast<int>(seconds_ % 3600 / 60);
}
int DateTime::second() const {
    return static_cast<int>(seconds_ % 60);
}

int DateTime::dayOfWeek() const {
    return static_cast<int>(std::chrono::weekday(unixDayOf(seconds_)).c_encoding());
}

DateTime DateTime::date() const {
    return DateTime(seconds_ - seconds_ % kSecondsPerDay);
}

DateTime DateTime::addSeconds(int64_t seconds) const {
    // Both ends of the range are far inside int64, so held spans cannot overflow either.
    if (seconds > kMaxSeconds) return maxValue();
    if (seconds < -kMaxSeconds) return minValue();
    // After the two checks the sum lies between -kMaxSeconds and twice kMaxSeconds; the clamp
    // brings it back into range.
    return DateTime(clampToRange(seconds_ + seconds));
}

std::string formatDateTime(DateTime value) {
    const year_month_day date = civilDateOf(value.secondsSinceEpoch());
    const int64_t secondOfDay = value.secondsSinceEpoch() % kSecondsPerDay;
    std::array<char, 19> text{};
    const auto put = [&text](size_t at, size_t width, int number) {
        // Writes digits from the right and fills with zeros: put(5, 2, 7) sets '7' at index 6 and
        // '0' at index 5.
        for (size_t i = width; i-- > 0; number /= 10) text[at + i] = static_cast<char>('0' + number % 10);
    };
    put(0, 4, static_cast<int>(date.year()));
    text[4] = '-';
    put(5, 2, static_cast<int>(static_cast<unsigned>(date.month())));
    text[7] = '-';
    put(8, 2, static_cast<int>(static_cast<unsigned>(date.day())));
    text[10] = ' ';
    put(11, 2, static_cast<int>(secondOfDay / 3600));
    text[13] = ':';
    put(14, 2, static_cast<int>(secondOfDay % 3600 / 60));
    text[16] = ':';
    put(17, 2, static_cast<int>(secondOfDay % 60));
    // The length is passed because the 19 characters have no terminating zero.
    return std::string(text.data(), text.size());
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    TextReader in(text);
    int year = 0, month = 0, day = 0;
    // The reads run in text order and stop at the first failure. Widths are fixed, so "2024-1-5"
    // is refused.
    if (!in.number(4, year) || !in.skip('-') || !in.number(2, month) || !in.skip('-') || !in.number(2, day)) {
        return std::nullopt;
    }

    int hour = 0, minute = 0, second = 0;
    int64_t offsetSeconds = 0;
    // A date alone skips this block and keeps the zeros, its midnight.
    if (!in.atEnd()) {
        if (!in.skip(' ') && !in.skip('T')) return std::nullopt;
        if (!in.number(2, hour) || !in.skip(':') || !in.number(2, minute) || !in.skip(':') ||
            !in.number(2, second)) {
            return std::nullopt;
        }
        // A point needs at least one digit after it; "12:00:00." is refused.
        if (in.skip('.') && !in.skipDigits()) return std::nullopt;
        // Without a "Z" or a sign the offset stays 0 and the time is taken as UTC.
        if (!in.skip('Z') && (in.next('+') || in.next('-')) && !readZoneOffset(in, offsetSeconds)) {
            return std::nullopt;
        }
    }
    // Text left over after a complete form makes the whole input invalid.
    if (!in.atEnd()) return std::nullopt;

    const std::optional<DateTime> local = DateTime::fromCivil(year, month, day, hour, minute, second);
    if (!local) return std::nullopt;
    // Local time is ahead of UTC by the offset, so it is subtracted: 2024-01-01 02:00:00 with
    // "+03:00" becomes 2023-12-31 23:00:00.
    const int64_t utc = local->secondsSinceEpoch() - offsetSeconds;
    // The range is tested here because addSeconds() would hold the value at an end instead of
    // refusing it.
    if (utc < 0 || utc > DateTime::maxValue().secondsSinceEpoch()) return std::nullopt;
    return local->addSeconds(-offsetSeconds);
}

}  // namespace hr
