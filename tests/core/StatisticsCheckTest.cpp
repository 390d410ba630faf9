// The statistics plausibility check flags only what no play could reach, and the title data's
// numbers are read as whole numbers or not at all.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/StatisticsCheck.h"
#include "core/TitleDataValues.h"

namespace hr {
namespace {

TEST(StatisticsCheck, OnlyAHighestWaveNoPlayCouldReachInTheTimePlayedIsFlagged) {
    struct Case {
        int highestWave;
        int secondsPlayed;
        bool plausible;
    };
    const Case cases[] = {
        {1, 0, true},    // a new player
        {201, 1, true},  // the fastest play there can be: 200 waves a second
        {202, 1, false},
        {5000, 10, false},
        {20000, 100, true},       // the last wave
        {20001, 1000000, false},  // beyond the last wave
        {9000, 86400, true},      // a day of ordinary play
        {2, -5, false},           // a damaged time played counts as none
    };
    for (const Case& c : cases) {
        GameManager g;
        g.statHighestWave = c.highestWave;
        g.statTimePlayed = c.secondsPlayed;
        EXPECT_EQ(statisticsArePlausible(g), c.plausible)
            << c.highestWave << " in " << c.secondsPlayed << " s";
    }
}

TEST(TitleDataValues, NumbersAreWholeNumbersOrAbsent) {
    const std::map<std::string, std::string> data{{"A", "12"}, {"B", "-3"},         {"C", "+7"}, {"D", "1.5"},
                                                  {"E", " 4"}, {"F", "3000000000"}, {"G", ""},   {"H", "x"}};
    const TitleDataValues values(data);
    EXPECT_EQ(values.integer("A"), 12);
    EXPECT_EQ(values.integer("B"), -3);
    EXPECT_EQ(values.integer("C"), 7);
    for (const char* key : {"D", "E", "F", "G", "H", "missing"})
        EXPECT_EQ(values.integer(key), std::nullopt) << key;
    EXPECT_EQ(values.text("G"), "");
    EXPECT_EQ(values.text("missing"), std::nullopt);
}

}  // namespace
}  // namespace hr
