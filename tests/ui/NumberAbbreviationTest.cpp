/*
 * Checks how whole numbers written as digits are shortened for display. The number of digits picks
 * the suffix, one step for every three digits: K, M, B and T, then letter pairs from aa at 16
 * digits. A table feeds text straight to the converter, including text that it must hand back
 * untouched. A second test starts from numeric values and formats them as whole-number text first,
 * the form the converter expects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "platform/text/NumberText.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

struct AbbreviationCase {
    std::string input;
    std::string expected;

    // GoogleTest finds this printer through the argument's type. It cuts the input to 20
    // characters, since some cases run to hundreds of digits.
    friend void PrintTo(const AbbreviationCase& c, std::ostream* os) {
        *os << '"' << c.input.substr(0, 20) << (c.input.size() > 20 ? "...\" (" : "\" (") << c.input.size()
            << " chars)";
    }
};

class Abbreviation : public testing::TestWithParam<AbbreviationCase> {};

TEST_P(Abbreviation, FollowsTheDigitCount) {
    EXPECT_EQ(UIManager::convertNumberFormat(GetParam().input), GetParam().expected) << GetParam().input;
}

// The second letter runs through the alphabet before the first one moves: a one with 90 zeros is
// az, and three more zeros make it ba.
INSTANTIATE_TEST_SUITE_P(
    NumberAbbreviation, Abbreviation,
    testing::Values(
        AbbreviationCase{"0", "0"}, AbbreviationCase{"7", "7"}, AbbreviationCase{"999", "999"},
        AbbreviationCase{"1000", "1.00K"}, AbbreviationCase{"1125", "1.13K"},  // an exact half
        AbbreviationCase{"1005", "1.00K"},  // 1.005 as a double is just below the half
        AbbreviationCase{"1234567", "1.23M"}, AbbreviationCase{"2147483647", "2.15B"},
        AbbreviationCase{"999999", "1,000.00K"},  // rounding carries; the suffix stays with 6 digits
        AbbreviationCase{"999999999999999", "1,000.00T"}, AbbreviationCase{"1000000000000000", "1.00aa"},
        AbbreviationCase{"1000000000000000000", "1.00ab"},
        AbbreviationCase{"1" + std::string(90, '0'), "1.00az"},
        AbbreviationCase{"1" + std::string(93, '0'), "1.00ba"},
        // Text that is no plain digits of a double comes back as it was.
        AbbreviationCase{"", ""}, AbbreviationCase{"-5", "-5"}, AbbreviationCase{"12a", "12a"},
        AbbreviationCase{"1e5", "1e5"}, AbbreviationCase{std::string(309, '9'), std::string(309, '9')},
        AbbreviationCase{"1" + std::string(400, '0'), "1" + std::string(400, '0')}));

TEST(NumberAbbreviation, BigDoublesAbbreviateByTheirDigitCount) {
    const auto abbreviate = [](double value) {
        return UIManager::convertNumberFormat(formatNumber(value, NumberForm::Whole));
    };
    EXPECT_EQ(abbreviate(1e15), "1.00aa");
    // Its whole-number text runs on past the double's precision: 123456789012345685803008.
    EXPECT_EQ(abbreviate(1.2345678901234568e23), "123.46ac");
    // 300 zeros lie 285 past aa, which is 95 steps: three full alphabets and 17 letters more,
    // hence dr.
    EXPECT_EQ(abbreviate(1e300), "1.00dr");
    EXPECT_EQ(abbreviate(std::numeric_limits<double>::max()), "179.77dt");
    EXPECT_EQ(
        UIManager::convertNumberFormat(formatNumber(std::numeric_limits<int>::max(), NumberForm::Whole)),
        "2.15B");
}

}  // namespace
}  // namespace hr
