/*
 * Tests formatNumber for doubles, floats and ints in its five forms. The exact binary value is
 * rounded, with halves going away from zero; the N forms group digits by commas, and a form's
 * digit is its number of decimals. Hand-picked cases cover halves, signs, grouping and the ends of
 * each type. At the end roundedExpansion, a second and much simpler way to the same text, is
 * compared with formatNumber on 20000 generated values.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace hr {
namespace {

struct DoubleCase {
    double value;
    NumberForm form;
    const char* expected;

    friend void PrintTo(const DoubleCase& c, std::ostream* os) {
        // Indexed by the enum's numeric value, so the names must stay in the order in which
        // NumberForm declares its forms.
        static constexpr const char* kFormNames[] = {"Whole", "N0", "N2", "F0", "F2"};
        *os << std::setprecision(17) << c.value << " as " << kFormNames[static_cast<int>(c.form)];
    }
};

class DoubleForms : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleForms, PrintTheExactValueRoundedHalfAwayFromZero) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.form), c.expected) << "value " << c.value;
}

// 0.125 is held exactly, so it is a true half and goes up to 0.13. 2.675 is held slightly below
// its literal and gives 2.67, while 0.005 is held slightly above and gives 0.01.
// 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a fraction.
INSTANTIATE_TEST_SUITE_P(
    NumberText, DoubleForms,
    testing::Values(
        // Halves go away from zero, where plain exact printing would send them to even.
        DoubleCase{0.5, NumberForm::Whole, "1"}, DoubleCase{1.5, NumberForm::Whole, "2"},
        DoubleCase{2.5, NumberForm::Whole, "3"}, DoubleCase{-2.5, NumberForm::Whole, "-3"},
        DoubleCase{0.125, NumberForm::F2, "0.13"}, DoubleCase{-0.125, NumberForm::N2, "-0.13"},
        DoubleCase{1234567.125, NumberForm::N2, "1,234,567.13"},
        DoubleCase{4503599627370495.5, NumberForm::Whole, "4503599627370496"},
        // Decimal literals that are not what they look like: the binary value decides.
        DoubleCase{2.675, NumberForm::F2, "2.67"}, DoubleCase{1.005, NumberForm::F2, "1.00"},
        DoubleCase{0.005, NumberForm::F2, "0.01"}, DoubleCase{999.995, NumberForm::N2, "1,000.00"},
        // Signs: negative zero and values that round to zero print no "-".
        DoubleCase{-0.0, NumberForm::Whole, "0"}, DoubleCase{-0.4, NumberForm::Whole, "0"},
        DoubleCase{-0.004, NumberForm::N2, "0.00"}, DoubleCase{-0.5, NumberForm::F0, "-1"},
        DoubleCase{-1234567.0, NumberForm::N0, "-1,234,567"},
        // Groups and decimals of each form.
        DoubleCase{1234567.0, NumberForm::Whole, "1234567"},
        DoubleCase{1234567.0, NumberForm::N0, "1,234,567"},
        DoubleCase{1234567.0, NumberForm::N2, "1,234,567.00"},
        DoubleCase{1234567.0, NumberForm::F0, "1234567"}, DoubleCase{1234567.0, NumberForm::F2, "1234567.00"},
        DoubleCase{123.0, NumberForm::N0, "123"}, DoubleCase{1234.0, NumberForm::N0, "1,234"},
        DoubleCase{123456.0, NumberForm::N0, "123,456"}, DoubleCase{999.5, NumberForm::N0, "1,000"},
        // Big doubles print every digit of their exact value.
        DoubleCase{1e15, NumberForm::Whole, "1000000000000000"},
        DoubleCase{1e23, NumberForm::Whole, "99999999999999991611392"},
        DoubleCase{1e23, NumberForm::N0, "99,999,999,999,999,991,611,392"},
        DoubleCase{std::numeric_limits<double>::quiet_NaN(), NumberForm::N2, "NaN"},
        DoubleCase{std::numeric_limits<double>::infinity(), NumberForm::Whole, "Infinity"},
        DoubleCase{-std::numeric_limits<double>::infinity(), NumberForm::N0, "-Infinity"}));

TEST(NumberText, LargestDoublePrintsAllItsDigits) {
    const std::string whole = formatNumber(std::numeric_limits<double>::max(), NumberForm::Whole);
    EXPECT_EQ(whole.size(), 309u);
    EXPECT_EQ(whole.substr(0, 20), "17976931348623157081");
    const std::string grouped = formatNumber(-std::numeric_limits<double>::max(), NumberForm::N2);
    // One sign, 309 digits, 102 commas between their 103 groups of three, and ".00".
    EXPECT_EQ(grouped.size(), 1 + 309 + 102 + 3);
    EXPECT_EQ(grouped.substr(0, 9), "-179,769,");
    EXPECT_EQ(grouped.substr(grouped.size() - 7), ",368.00");
}

TEST(NumberText, FloatsPrintTheValueTheyReallyHold) {
    EXPECT_EQ(formatNumber(2.675f, NumberForm::F2), "2.67");  // 2.67499995...
    EXPECT_EQ(formatNumber(0.125f, NumberForm::F2), "0.13");
    EXPECT_EQ(formatNumber(0.1f, NumberForm::F2), "0.10");
    EXPECT_EQ(formatNumber(2.5f, NumberForm::F0), "3");
    // This is 2^128 - 2^104, the exact value of the largest float, with none of its 39 digits
    // replaced by zeros.
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::max(), NumberForm::Whole),
              "340282346638528859811704183484516925440");
}

TEST(NumberText, IntsCoverTheirWholeRange) {
    EXPECT_EQ(formatNumber(0, NumberForm::F2), "0.00");
    EXPECT_EQ(formatNumber(-5, NumberForm::Whole), "-5");
    EXPECT_EQ(formatNumber(999, NumberForm::N0), "999");
    EXPECT_EQ(formatNumber(1000, NumberForm::N0), "1,000");
    EXPECT_EQ(formatNumber(INT_MAX, NumberForm::N0), "2,147,483,647");
    EXPECT_EQ(formatNumber(INT_MAX, NumberForm::Whole), "2147483647");
    // The magnitude of INT_MIN is one more than INT_MAX, so the sign cannot be taken off by
    // negating within int.
    EXPECT_EQ(formatNumber(INT_MIN, NumberForm::N2), "-2,147,483,648.00");
    EXPECT_EQ(formatNumber(INT_MIN, NumberForm::F0), "-2147483648");
}

// The oracle: the full decimal expansion of the value (exact with enough digits for dyadic
// numbers of at most 60 fractional bits), cut after `decimals` digits and rounded up when the
// first dropped digit is 5 or more, which is "halves away from zero" on the exact value.
std::string roundedExpansion(double value, int decimals) {
    // Large enough for the values of the test below: their magnitude is at most 2^52, so 16
    // digits, the point, 70 decimals and the closing NUL take 88 characters.
    char text[160];
    // The sign is left out here and put back at the end, so that the carry below deals with digits
    // only.
    std::snprintf(text, sizeof text, "%.70f", std::fabs(value));
    std::string digits(text);
    const size_t point = digits.find('.');
    // The first dropped digit sits right behind the kept decimals: for 9.996 and two decimals it
    // is the 6. It alone decides, since the expansion is exact and not rounded itself.
    const bool roundUp = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
    digits.resize(point + 1 + static_cast<size_t>(decimals));
    // With no decimals the point would be left as the last character.
    if (decimals == 0) digits.pop_back();
    // Carries from the last kept digit to the left, passing over the point, until a digit other
    // than 9 takes the one. 9.996 is cut to "9.99", turns into "0.00" and gets a "1" in front:
    // "10.00". Without rounding up the loop does not run.
    for (size_t i = digits.size(); roundUp && i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] == '9') {
            digits[i] = '0';
            if (i == 0) digits.insert(0, "1");
        } else {
            ++digits[i];
            break;
        }
    }
    // A value that rounds to zero loses its minus: -0.004 gives "0.00".
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + digits;
}

TEST(NumberText, AgreesWithTheExactExpansionOnManyValues) {
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Few fractional bits make exact halves common; many make near-halves common.
        const int fractionBits = static_cast<int>(random() % 61);
        // The shift leaves 53 random bits, and taking off 2^52 spreads them over both signs. The
        // result stays within 2^52 in magnitude, which a double holds exactly.
        const double mantissa =
            static_cast<double>(static_cast<int64_t>(random() >> 11) - (int64_t{1} << 52));
        // Scaling by a power of two is exact. One fractional bit makes every odd mantissa a half
        // for F0; with 60 bits the magnitude is at most 2^-8, or about 0.0039, so both forms print
        // zero and the sign rule is tested.
        const double value = std::ldexp(mantissa, -fractionBits);
        ASSERT_EQ(formatNumber(value, NumberForm::F2), roundedExpansion(value, 2)) << value;
        ASSERT_EQ(formatNumber(value, NumberForm::F0), roundedExpansion(value, 0)) << value;
    }
}

}  // namespace
}  // namespace hr
