#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace hr {

namespace {

struct FormLayout {
    int decimals;
    bool grouped;
};

FormLayout layoutOf(NumberForm form) {
    switch (form) {
        case NumberForm::Whole:
        case NumberForm::F0:
            return {0, false};
        case NumberForm::N0:
            return {0, true};
        case NumberForm::N2:
            return {2, true};
        case NumberForm::F2:
            return {2, false};
    }
    return {0, false};
}

constexpr uint64_t kDecimalScale[] = {1, 10, 100};  // 10^decimals

// ".00" after a whole number.
char* writeZeroDecimals(int decimals, char* out) {
    if (decimals == 0) return out;
    *out++ = '.';
    for (int i = 0; i < decimals; ++i) *out++ = '0';
    return out;
}

// The magnitude rounded to `decimals` places, halves away from zero, written as plain digits
// with a decimal point into `out`; returns the end of the text. A double is m × 2^e exactly, with
// a 53-bit m; below 2^53 the rounding is done on the integer m × 10^decimals (under 2^60) by
// shifting it right by -e, so it is exact and needs no long printing. From 2^53 on every double
// is a whole number, which the library prints exactly.
char* writeRounded(double magnitude, int decimals, char* out, char* outEnd) {
    constexpr double kTwoTo53 = 9007199254740992.0;
    if (magnitude >= kTwoTo53) {
        return writeZeroDecimals(decimals,
                                 std::to_chars(out, outEnd, magnitude, std::chars_format::fixed, 0).ptr);
    }

    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction × 2^exponent
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // magnitude = mantissa / 2^shift, shift >= 0 here
    const uint64_t scaled = mantissa * kDecimalScale[decimals];
    uint64_t rounded = 0;
    if (shift == 0) {
        rounded = scaled;
    } else if (shift < 64) {
        const uint64_t half = uint64_t{1} << (shift - 1);
        rounded = (scaled >> shift) + ((scaled & (2 * half - 1)) >= half ? 1 : 0);
    }  // else the value is below 2^-11 and rounds to zero

    std::array<char, 24> digits;
    const char* digitsEnd = std::to_chars(digits.data(), digits.data() + digits.size(), rounded).ptr;
    const int digitCount = static_cast<int>(digitsEnd - digits.data());
    const int integerDigits = digitCount > decimals ? digitCount - decimals : 0;
    const char* digit = digits.data();
    if (integerDigits == 0) *out++ = '0';
    for (int i = 0; i < integerDigits; ++i) *out++ = *digit++;
    if (decimals > 0) {
        *out++ = '.';
        for (int i = digitCount; i < decimals; ++i) *out++ = '0';  // leading zeros of a small value
        while (digit < digitsEnd) *out++ = *digit++;
    }
    return out;
}

// Sign, plain digits with an optional decimal point, and comma groups for the integer part.
std::string compose(bool negative, std::string_view plain, bool grouped) {
    const size_t integerDigits = std::min(plain.find('.'), plain.size());
    std::array<char, 440> text;  // room for the largest double with groups, sign and decimals
    char* out = text.data();
    if (negative) *out++ = '-';
    for (size_t i = 0; i < integerDigits; ++i) {
        if (grouped && i > 0 && (integerDigits - i) % 3 == 0) *out++ = ',';
        *out++ = plain[i];
    }
    out = std::copy(plain.begin() + static_cast<std::ptrdiff_t>(integerDigits), plain.end(), out);
    return std::string(text.data(), out);
}

bool isAllZero(std::string_view plain) {
    return plain.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

std::string formatNumber(double value, NumberForm form) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const FormLayout layout = layoutOf(form);
    // The largest double has 309 integer digits.
    std::array<char, 320> buffer;
    char* end = writeRounded(std::fabs(value), layout.decimals, buffer.data(), buffer.data() + buffer.size());
    const std::string_view plain(buffer.data(), static_cast<size_t>(end - buffer.data()));
    return compose(std::signbit(value) && !isAllZero(plain), plain, layout.grouped);
}

std::string formatNumber(float value, NumberForm form) {
    return formatNumber(static_cast<double>(value), form);
}

std::string formatNumber(int value, NumberForm form) {
    const FormLayout layout = layoutOf(form);
    // Through int64 so that the magnitude of INT_MIN fits.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::array<char, 24> buffer;
    char* end = writeZeroDecimals(layout.decimals,
                                  std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr);
    return compose(value < 0, std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data())),
                   layout.grouped);
}

}  // namespace hr
