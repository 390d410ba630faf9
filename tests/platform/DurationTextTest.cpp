/*
 * Holds the duration texts to their rules. Each pattern shows components, meaning what is left
 * after the larger units, and the adaptive forms switch between hours with minutes and days with
 * hours at one whole day. fillPattern, tested last, puts integers into the numbered placeholders
 * of a text and copies what it cannot read as a placeholder.
 */
#include "platform/text/DurationText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace hr {
namespace {

// 93784 seconds. The four components all differ, so a swapped unit shows in the text.
constexpr int64_t kOneDayTwoHoursThreeMinutesFourSeconds = 86400 + 2 * 3600 + 3 * 60 + 4;

TEST(DurationText, PatternsShowComponentsNotTotals) {
    const TimeSpan span = TimeSpan::fromSeconds(kOneDayTwoHoursThreeMinutesFourSeconds);
    EXPECT_EQ(formatHoursMinutes(span), "2h 3m");  // the day is not shown
    EXPECT_EQ(formatDaysHoursMinutes(span), "1d 2h 3m");
    EXPECT_EQ(formatDaysHours(span), "1d 2h");
    EXPECT_EQ(formatMinutesSeconds(span), "3m 4s");
    // 3725 seconds are 1h 2m 5s; the hour is dropped, not turned into 62 minutes.
    EXPECT_EQ(formatMinutesSeconds(TimeSpan::fromSeconds(3725)), "2m 5s");
    EXPECT_EQ(formatHoursMinutes(TimeSpan()), "0h 0m");
}

TEST(DurationText, DoubleSecondsAreTruncatedTowardZero) {
    EXPECT_EQ(formatMinutesSeconds(TimeSpan::fromSeconds(59.99)), "0m 59s");
    EXPECT_EQ(formatMinutesSeconds(TimeSpan::fromSeconds(-0.9)), "0m 0s");
    EXPECT_EQ(formatMinutesSeconds(TimeSpan::fromSeconds(3725.7f)), "2m 5s");
    // A plain cast of NaN or of a number too big for int64_t is undefined in C++, so the
    // conversion has to give fixed results: 0 for NaN and the nearest end of the range for the
    // others.
    EXPECT_EQ(TimeSpan::fromSeconds(std::numeric_limits<double>::quiet_NaN()).totalSecondsWhole(), 0);
    EXPECT_EQ(TimeSpan::fromSeconds(1e300).totalSecondsWhole(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpan::fromSeconds(-1e300).totalSecondsWhole(), std::numeric_limits<int64_t>::min());
}

struct AdaptiveCase {
    int64_t seconds;
    const char* countdown;

    friend void PrintTo(const AdaptiveCase& c, std::ostream* os) { *os << c.seconds << " s"; }
};

class AdaptiveCountdown : public testing::TestWithParam<AdaptiveCase> {};

TEST_P(AdaptiveCountdown, SwitchesToDaysFromOneWholeDay) {
    EXPECT_EQ(formatAdaptiveCountdown(TimeSpan::fromSeconds(GetParam().seconds)), GetParam().countdown);
}

INSTANTIATE_TEST_SUITE_P(DurationText, AdaptiveCountdown,
                         testing::Values(AdaptiveCase{0, "0h 0m"}, AdaptiveCase{86399, "23h 59m"},
                                         AdaptiveCase{86400, "1d 0h"},
                                         AdaptiveCase{kOneDayTwoHoursThreeMinutesFourSeconds, "1d 2h"},
                                         AdaptiveCase{30 * 86400 + 5 * 3600, "30d 5h"}));

// Both halves take the units of the target, so they can be compared. Against a target of 86400
// seconds even 90 seconds read as "0d 0h", and against 86399 the day in the current value is not
// shown.
TEST(DurationText, ProgressPairIsChosenByTheTarget) {
    const TimeSpan current = TimeSpan::fromSeconds(kOneDayTwoHoursThreeMinutesFourSeconds);
    EXPECT_EQ(formatAdaptiveProgress(current, TimeSpan::fromSeconds(3 * 86400)), "1d 2h / 3d 0h");
    EXPECT_EQ(formatAdaptiveProgress(current, TimeSpan::fromSeconds(86399)), "2h 3m / 23h 59m");
    EXPECT_EQ(formatAdaptiveProgress(TimeSpan::fromSeconds(90), TimeSpan::fromSeconds(86400)),
              "0d 0h / 1d 0h");
}

// The number before the colon picks the argument, so the order in the text is free, and D3 pads to
// three digits: 7 becomes 007. Doubled braces stand for a single literal brace.
TEST(DurationText, FillPatternKeepsTheTextAroundPlaceholders) {
    EXPECT_EQ(fillPattern("只剩 <color=blue>{0:D1}h {1:D1}m</color>", {5, 7}),
              "只剩 <color=blue>5h 7m</color>");
    EXPECT_EQ(fillPattern("{1}-{0:D3}", {7, 42}), "42-007");
    EXPECT_EQ(fillPattern("{0:D1}", {-5}), "-5");
    // The smallest int64_t has no positive counterpart, so negating it to print its digits would
    // overflow.
    EXPECT_EQ(fillPattern("{0}", {std::numeric_limits<int64_t>::min()}), "-9223372036854775808");
    EXPECT_EQ(fillPattern("{{0}} {0}", {1}), "{0} 1");
}

// Copied as they stand: an index with no argument, a brace that is not closed, a format other than
// D, and a D without a width.
TEST(DurationText, FillPatternCopiesMalformedPlaceholders) {
    EXPECT_EQ(fillPattern("{2}h", {1, 2}), "{2}h");
    EXPECT_EQ(fillPattern("{0", {1}), "{0");
    EXPECT_EQ(fillPattern("{0:X2} {0:D}", {1}), "{0:X2} {0:D}");
    EXPECT_EQ(fillPattern("}{", {1}), "}{");
}

}  // namespace
}  // namespace hr
