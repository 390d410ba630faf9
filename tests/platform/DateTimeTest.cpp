/*
 * Pins down DateTime, a UTC time in whole seconds from 0001-01-01 00:00:00 to 9999-12-31 23:59:59,
 * and its text form. Calendar fields, the limits of the range and the system clock come first.
 * Then formatDateTime and parseDateTime are run against each other across the whole range, and two
 * parameterized suites list texts that must be read or refused. Arithmetic beyond the range stops
 * at its ends, while impossible fields and texts are refused.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>

namespace hr {
namespace {

// For dates known to exist: the result of fromCivil is unwrapped without a check, so impossible
// fields belong in the test that calls fromCivil itself.
DateTime civil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromCivil(year, month, day, hour, minute, second).value();
}

TEST(DateTime, CalendarFieldsOfKnownDays) {
    const DateTime unixEpoch = DateTime::fromUnixSeconds(0);
    EXPECT_EQ(formatDateTime(unixEpoch), "1970-01-01 00:00:00");
    // Days of the week count from Sunday as 0 up to Saturday as 6.
    EXPECT_EQ(unixEpoch.dayOfWeek(), 4);             // Thursday
    EXPECT_EQ(DateTime::minValue().dayOfWeek(), 1);  // Monday
    EXPECT_EQ(civil(2026, 3, 1).dayOfWeek(), 0);     // Sunday
    EXPECT_EQ(civil(2026, 3, 4).dayOfWeek(), 3);     // Wednesday

    const DateTime t = civil(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 9);
    // 19782 days of 86400 seconds since 1970, plus 13 * 3600 + 5 * 60 + 9 = 47109 seconds of that
    // day.
    EXPECT_EQ(t.unixSeconds(), 1709211909);
    EXPECT_EQ(t.date(), civil(2024, 2, 29));
    // The day after a leap day is the first of March, so the month has to roll over from 29 and
    // not from 28.
    EXPECT_EQ(t.addDays(1).date(), civil(2024, 3, 1));
    EXPECT_EQ((t.addDays(1) - t).totalSecondsWhole(), 86400);
    EXPECT_EQ(formatDateTime(DateTime::maxValue()), "9999-12-31 23:59:59");
}

TEST(DateTime, ImpossibleCalendarFieldsAreRefused) {
    EXPECT_TRUE(DateTime::fromCivil(2000, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no leap day, while 2000 divides by 400 and has
    // one.
    EXPECT_FALSE(DateTime::fromCivil(1900, 2, 29));
    EXPECT_FALSE(DateTime::fromCivil(2026, 2, 30));
    EXPECT_FALSE(DateTime::fromCivil(2026, 4, 31));
    EXPECT_FALSE(DateTime::fromCivil(2026, 13, 1));
    EXPECT_FALSE(DateTime::fromCivil(2026, 1, 257));  // would wrap to day 1 in a byte
    EXPECT_FALSE(DateTime::fromCivil(0, 1, 1));
    EXPECT_FALSE(DateTime::fromCivil(10000, 1, 1));
    EXPECT_FALSE(DateTime::fromCivil(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::fromCivil(2026, 1, 1, 0, 60));
    // Second 60 is refused too: there are no leap seconds here.
    EXPECT_FALSE(DateTime::fromCivil(2026, 1, 1, 0, 0, 60));
}

TEST(DateTime, ValuesOutsideTheRangeAreHeldAtItsEnds) {
    const int64_t big = std::numeric_limits<int64_t>::max();
    // -big - 1 is the smallest int64_t. It is written this way because negating that value itself
    // would overflow.
    EXPECT_EQ(DateTime::fromUnixSeconds(-big - 1), DateTime::minValue());
    EXPECT_EQ(DateTime::fromUnixSeconds(big), DateTime::maxValue());
    EXPECT_EQ(DateTime::minValue().addSeconds(-1), DateTime::minValue());
    EXPECT_EQ(DateTime::maxValue().addSeconds(1), DateTime::maxValue());
    // The seconds up to 2026 plus big do not fit in an int64_t, so a plain addition followed by a
    // range check would overflow before the check.
    EXPECT_EQ(civil(2026, 1, 1).addSeconds(big), DateTime::maxValue());
    EXPECT_EQ(civil(2026, 1, 1).addSeconds(-big - 1), DateTime::minValue());
}

TEST(DateTime, UtcNowIsTheSystemClock) {
    // Read against the system clock itself: glibc's time() reads the kernel's coarse clock, which
    // may still show the last second for a moment after the precise one has moved on.
    auto systemSeconds = [] {
        using namespace std::chrono;
        return static_cast<int64_t>(floor<seconds>(system_clock::now()).time_since_epoch().count());
    };
    // The clock is read on both sides of utcNow(), so a second that ticks over during the test
    // still leaves now between the two readings.
    const int64_t before = systemSeconds();
    const int64_t now = DateTime::utcNow().unixSeconds();
    const int64_t after = systemSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(DateTime, EveryValueSurvivesItsText) {
    // A stride that is no multiple of a minute, hour or day lands on ever different times of day,
    // days of the month and years, leap years and century years among them.
    const int64_t last = DateTime::maxValue().secondsSinceEpoch();
    // The stride is 28563833 seconds, or 330 days 14:23:53, which gives about 11000 values over
    // the 9999 years.
    for (int64_t s = 0; s <= last; s += 7919 * 3607) {
        const DateTime value = DateTime::minValue().addSeconds(s);
        const std::string text = formatDateTime(value);
        ASSERT_EQ(parseDateTime(text), value) << text;
    }
    // The stride does not land on the last second of the range, so that one is checked by itself.
    EXPECT_EQ(parseDateTime(formatDateTime(DateTime::maxValue())), DateTime::maxValue());
    EXPECT_EQ(parseDateTime("0001-01-01 00:00:00"), DateTime::minValue());
}

struct AcceptedText {
    const char* text;
    const char* utc;

    // Found by GoogleTest through the argument's type; without it a failing case would be shown as
    // raw bytes instead of its text.
    friend void PrintTo(const AcceptedText& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class AcceptedDateTimeText : public testing::TestWithParam<AcceptedText> {};

// An offset is subtracted to reach UTC, which can change the day: 01:20:30+0200 on 1 March is
// 23:20:30 on 28 February. A text without an offset is taken as UTC, a date alone as its midnight,
// and a fraction of a second is cut, not rounded, so .9999999 stays in second 30.
TEST_P(AcceptedDateTimeText, ReadsAsUtc) {
    const std::optional<DateTime> value = parseDateTime(GetParam().text);
    ASSERT_TRUE(value) << GetParam().text;
    EXPECT_EQ(formatDateTime(*value), GetParam().utc);
}

INSTANTIATE_TEST_SUITE_P(DateTime, AcceptedDateTimeText,
                         testing::Values(AcceptedText{"2026-03-01 10:20:30", "2026-03-01 10:20:30"},
                                         AcceptedText{"2026-03-01T10:20:30", "2026-03-01 10:20:30"},
                                         AcceptedText{"2026-03-01T10:20:30.9999999", "2026-03-01 10:20:30"},
                                         AcceptedText{"2026-03-01T10:20:30Z", "2026-03-01 10:20:30"},
                                         AcceptedText{"2026-03-01T10:20:30.5Z", "2026-03-01 10:20:30"},
                                         AcceptedText{"2026-03-01T10:20:30+02:00", "2026-03-01 08:20:30"},
                                         AcceptedText{"2026-03-01T01:20:30+0200", "2026-02-28 23:20:30"},
                                         AcceptedText{"2026-12-31T22:00:00-05:00", "2027-01-01 03:00:00"},
                                         AcceptedText{"2026-03-01T10:20:30.25-0130", "2026-03-01 11:50:30"},
                                         AcceptedText{"2026-03-01", "2026-03-01 00:00:00"},
                                         AcceptedText{"2024-02-29", "2024-02-29 00:00:00"},
                                         AcceptedText{"0001-01-01T01:00:00+01:00", "0001-01-01 00:00:00"}));

class RejectedDateTimeText : public testing::TestWithParam<const char*> {};

// Fields need their full width, nothing may stand before or after the text, and an offset needs a
// time in front of it. The last two texts are well formed but leave the range once converted:
// 00:30 at +01:00 is half an hour before the first value, and 23:59:59 at -00:01 is a minute past
// the last. They are refused, not held at the ends as addSeconds does.
TEST_P(RejectedDateTimeText, IsNotADateTime) {
    EXPECT_EQ(parseDateTime(GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    DateTime, RejectedDateTimeText,
    testing::Values("", "2026", "2026-02-30", "1900-02-29", "2026-13-01", "2026-00-10", "2026-03-00",
                    "0000-01-01", "2026-3-1", "2026/03/01", " 2026-03-01", "2026-03-01 ", "2026-03-01Z",
                    "2026-03-01 24:00:00", "2026-03-01 10:60:00", "2026-03-01 10:00:60", "2026-03-01 10:00",
                    "2026-03-01 10:20:30 ", "2026-03-01T10:20:30.", "2026-03-01T10:20:30+2",
                    "2026-03-01T10:20:30+02:0", "2026-03-01T10:20:30+24:00", "2026-03-01T10:20:30ZZ",
                    "2026-03-01t10:20:30", "0001-01-01T00:30:00+01:00", "9999-12-31T23:59:59-00:01"));

}  // namespace
}  // namespace hr
