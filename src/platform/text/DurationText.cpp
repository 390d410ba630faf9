/*
 * Turns time spans into short text such as "1d 2h" by filling fixed patterns with the span's
 * components. Each formatting function lists the components in the order of the pattern's
 * placeholder numbers, so the two must change together. fillPattern walks the pattern once,
 * readPlaceholder parses what follows an opening brace, and appendDecimal writes the number. The
 * functions share no state.
 */
#include "platform/text/DurationText.h"

#include <charconv>
#include <optional>

namespace hr {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Moves pos past the digits only on success; with no digit at pos, or a number too large for
// size_t, pos and value stay as they were. The type is unsigned, so a minus sign is refused.
bool readNumber(std::string_view text, size_t& pos, size_t& value) {
    const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    pos = static_cast<size_t>(result.ptr - text.data());
    return true;
}

// minDigits counts digits without the sign, so -5 with a minimum of 2 gives "-05".
void appendDecimal(std::string& out, int64_t value, size_t minDigits) {
    char digits[24];
    const bool negative = value < 0;
    // Unsigned so that the magnitude of INT64_MIN fits.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const size_t count =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (negative) out += '-';
    if (count < minDigits) out.append(minDigits - count, '0');
    out.append(digits, count);
}

struct Placeholder {
    size_t index = 0;
    size_t minDigits = 1;
    size_t end = 0;  // just past the closing brace
};

// Reads "{n}" or "{n:Dk}" starting at the opening brace.
std::optional<Placeholder> readPlaceholder(std::string_view pattern, size_t pos) {
    Placeholder placeholder;
    size_t at = pos + 1;
    if (!readNumber(pattern, at, placeholder.index)) return std::nullopt;
    if (at < pattern.size() && pattern[at] == ':') {
        if (at + 1 >= pattern.size() || pattern[at + 1] != 'D') return std::nullopt;
        at += 2;
        // The limit bounds the zeros a pattern can ask for: "{0:D21}" is refused here and comes
        // out as plain text.
        if (!readNumber(pattern, at, placeholder.minDigits) || placeholder.minDigits > 20)
            return std::nullopt;
    }
    if (at >= pattern.size() || pattern[at] != '}') return std::nullopt;
    placeholder.end = at + 1;
    return placeholder;
}

}  // namespace

std::string fillPattern(std::string_view pattern, std::initializer_list<int64_t> args) {
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" whatever the
        // arguments are.
        if ((c == '{' || c == '}') && pos + 1 < pattern.size() && pattern[pos + 1] == c) {
            out += c;
            pos += 2;
            continue;
        }
        if (c == '{') {
            const std::optional<Placeholder> placeholder = readPlaceholder(pattern, pos);
            // On failure only the brace is copied and scanning resumes right after it, so in
            // "{x{0}" the second brace still starts a placeholder.
            if (placeholder && placeholder->index < args.size()) {
                appendDecimal(out, *(args.begin() + placeholder->index), placeholder->minDigits);
                pos = placeholder->end;
                continue;
            }
        }
        out += c;
        ++pos;
    }
    return out;
}

std::string formatHoursMinutes(TimeSpan span) {
    return fillPattern(kHoursMinutesPattern, {span.hours(), span.minutes()});
}

std::string formatDaysHoursMinutes(TimeSpan span) {
    return fillPattern(kDaysHoursMinutesPattern, {span.days(), span.hours(), span.minutes()});
}

std::string formatDaysHours(TimeSpan span) {
    return fillPattern(kDaysHoursPattern, {span.days(), span.hours()});
}

std::string formatMinutesSeconds(TimeSpan span) {
    return fillPattern(kMinutesSecondsPattern, {span.minutes(), span.seconds()});
}

std::string formatDaysHoursProgress(TimeSpan current, TimeSpan target) {
    return fillPattern(kDaysHoursProgressPattern,
                       {current.days(), current.hours(), target.days(), target.hours()});
}

std::string formatHoursMinutesProgress(TimeSpan current, TimeSpan target) {
    return fillPattern(kHoursMinutesProgressPattern,
                       {current.hours(), current.minutes(), target.hours(), target.minutes()});
}

// A span of 86399 seconds gives "23h 59m", one of 86400 gives "1d 0h".
std::string formatAdaptiveCountdown(TimeSpan span) {
    return span.totalSecondsWhole() >= kSecondsPerDay ? formatDaysHours(span) : formatHoursMinutes(span);
}

// One decision covers both sides, so they share their units: 3 hours towards 2 days gives "0d 3h /
// 2d 0h".
std::string formatAdaptiveProgress(TimeSpan current, TimeSpan target) {
    return target.totalSecondsWhole() >= kSecondsPerDay ? formatDaysHoursProgress(current, target)
                                                        : formatHoursMinutesProgress(current, target);
}

}  // namespace hr
