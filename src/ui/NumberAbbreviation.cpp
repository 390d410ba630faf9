// The short form of large numbers: three significant places and a suffix that follows the
// digit count of the plain text, so the suffix never changes with rounding ("999999" gives
// "1,000.00K", not "1.00M").

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/text/NumberText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Thousands, millions, billions, trillions; beyond them two letters: aa, ab, ..., az, ba, ...
std::string suffixOfGroup(int group) {
    static constexpr std::string_view kNamedSuffixes[] = {"", "K", "M", "B", "T"};
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
    if (group < 5) return std::string(kNamedSuffixes[group]);
    const int index = group - 5;
    return {kAlphabet[static_cast<size_t>(index / 26)], kAlphabet[static_cast<size_t>(index % 26)]};
}

bool parseDouble(std::string_view text, double& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// 1000^group, read from its own decimal text ("1" and `group` times "000"): the double nearest
// the exact power, rounded the same way as the value itself was read. Built once; a double's
// digits need groups 0 to 102.
double powerOfThousand(int group) {
    static const std::array<double, 103> kPowers = [] {
        std::array<double, 103> powers{};
        std::string text = "1";
        for (double& power : powers) {
            parseDouble(text, power);
            text += "000";
        }
        return powers;
    }();
    return kPowers[static_cast<size_t>(group)];
}

}  // namespace

// Text that is not plain digits, or digits beyond what a double can hold, comes back unchanged:
// it cannot be a number the game formatted, and showing it as it is beats showing a made-up value.
std::string UIManager::convertNumberFormat(std::string_view inputNumString) {
    const bool plainDigits =
        !inputNumString.empty() && std::all_of(inputNumString.begin(), inputNumString.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
    // The largest double has 309 digits; the two-letter suffixes run out far beyond that.
    constexpr size_t kMostDigits = 309;
    double value = 0;
    if (!plainDigits || inputNumString.size() > kMostDigits || !parseDouble(inputNumString, value)) {
        return std::string(inputNumString);
    }

    const int digitCount = static_cast<int>(inputNumString.size());
    if (digitCount <= 3) return formatNumber(value, NumberForm::N0);

    const int group = (digitCount - 1) / 3;
    const double divisor = powerOfThousand(group);
    return formatNumber(value / divisor, NumberForm::N2) + suffixOfGroup(group);
}

}  // namespace hr
