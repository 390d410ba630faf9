// The gold paid on return: the rate by the best wave, perks and cards, the four-hour cap without
// the offline perk, the two views and their texts, and collecting it.

#include <gtest/gtest.h>

#include "rewards/RewardScreensFixture.h"

namespace hr {
namespace {

// Checks the gold paid for time away. doOfflineGold turns the seconds into whole minutes, at most
// 240 without the offline perk, and multiplies them by a rate taken from the best wave, perks and
// cards. It keeps the time and the amount in the menu and opens one of two views, whose collect
// button pays the kept amount. Wave, perks and cards must therefore be set before the call.
class OfflineGold : public RewardScreensFixture {};

struct OfflineCase {
    const char* what;
    int seconds;
    int highestWave;
    bool offlinePerk;
    int gold;
    const char* timeText;
    const char* goldText;
    const char* descText;
};

class OfflineGoldCases : public OfflineGold, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineGoldCases, PayTheMinutesAwayCappedAtFourHoursWithoutThePerk) {
    const OfflineCase& c = GetParam();
    game().statHighestWave = c.highestWave;
    game().iapOfflineGold = c.offlinePerk;
    ui().doOfflineGold(c.seconds);
    // The time is kept uncapped; only the gold is limited. Ten hours stay 36000 seconds even where
    // 240 minutes are paid.
    EXPECT_EQ(ui().saveOfflineTimeAmt, c.seconds);
    EXPECT_EQ(ui().saveOfflineGoldAmt, c.gold) << c.what;
    const char* view = c.offlinePerk ? "offGoldYesIap" : "offGoldNoIap";
    const char* other = c.offlinePerk ? "offGoldNoIap" : "offGoldYesIap";
    EXPECT_TRUE(onScreen(view));
    EXPECT_FALSE(onScreen(other));
    EXPECT_EQ(text(c.offlinePerk ? "offGoldYesIapTimeText" : "offGoldNoIapTimeText"), c.timeText);
    EXPECT_EQ(text(c.offlinePerk ? "offGoldYesIapGoldText" : "offGoldNoIapGoldText"), c.goldText);
    // The note of the view without the perk is filled in either way, so it is checked even when
    // the other view shows.
    EXPECT_EQ(text("offGoldNoIapDescText"), c.descText) << c.what;
}

constexpr const char* kShort = "*如果没有离线金币津贴，您最多只能收集4小时的离线进度。";
// A macro because neighbouring literals join at compile time, which gives the table plain `const
// char*` values with no storage to manage.
#define HR_LONG(missed)                                                                           \
    "*如果没有离线金币津贴，您最多只能收集4小时的离线进度，并且错过了额外的 <color=blue>+" missed \
    "</color> 金币!"

// Ten hours are 600 minutes: 240 x 10 = 2400 paid and 360 x 10 = 3600 missed. 14459 seconds are
// still 240 whole minutes, 14460 are 241. The days case has 3064 minutes at 15, of which 2824 x 15
// = 42360 lie beyond the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineGoldCases,
    ::testing::Values(OfflineCase{"the least that pays: 5 minutes at 10 a minute", 300, 10, false, 50,
                                  "0d 0h 5m", "+50 Gold", kShort},
                      OfflineCase{"one hour", 3600, 10, false, 600, "0d 1h 0m", "+600 Gold", kShort},
                      OfflineCase{"ten hours without the perk: four are paid", 36000, 10, false, 2400,
                                  "0d 10h 0m", "+2.40K Gold", HR_LONG("3.60K")},
                      OfflineCase{"ten hours with the perk: all are paid", 36000, 10, true, 6000, "0d 10h 0m",
                                  "+6.00K Gold", HR_LONG("3.60K")},
                      OfflineCase{"a second short of the cap: 240 minutes, short note", 14459, 10, false,
                                  2400, "0d 4h 0m", "+2.40K Gold", kShort},
                      OfflineCase{"at the cap: 240 minutes, and one minute missed", 14460, 10, false, 2400,
                                  "0d 4h 1m", "+2.40K Gold", HR_LONG("10")},
                      OfflineCase{"days away show their days", 2 * 86400 + 3 * 3600 + 4 * 60 + 5, 50, true,
                                  15 * 3064, "2d 3h 4m", "+45.96K Gold", HR_LONG("42.36K")},
                      OfflineCase{"wave 600 doubles the rate of 50", 3600, 600, false, 60 * 100, "0d 1h 0m",
                                  "+6.00K Gold", kShort}));
#undef HR_LONG

TEST_F(OfflineGold, PerksDoubleTheRateAndCardsRaiseItAsASinglePrecisionFactor) {
    game().statHighestWave = 2500;  // 250 a minute, doubled for 600 and for 2500
    game().iap2xGoldDrop = true;
    game().iap2xGameSpeed = true;                              // 250 x 16 = 4000
    game().cardOfflineGold1 = 1, game().cardOfflineGold3 = 2;  // 1 + 0.05 + 0.3
    ui().doOfflineGold(600);
    const float factor = 1.0f + 0.05f * 1.0f + 0.1f * 0.0f + 0.15f * 2.0f;
    // The cut to a whole number is made per minute, before the ten minutes are multiplied in, so
    // the lost fraction costs one gold a minute: 5399 x 10 = 53990.
    EXPECT_EQ(ui().saveOfflineGoldAmt, 10 * static_cast<int>(factor * 4000.0f));
    EXPECT_EQ(ui().saveOfflineGoldAmt, 53990)
        << "the float sum lies just below 1.35: 5399 a minute, not 5400";
}

TEST_F(OfflineGold, AYearAwayWithThePerkStopsAtTheGoldLimitInsteadOfWrapping) {
    game().statHighestWave = 2500;
    game().iap2xGoldDrop = game().iap2xGameSpeed = game().iapOfflineGold = true;
    ui().doOfflineGold(365 * 86400);  // 525,600 minutes at 4000: more than an int holds
    // 525,600 x 4000 = 2,102,400,000 lies above the limit of 2,000,000,000, so the kept amount is
    // cut to it.
    EXPECT_EQ(ui().saveOfflineGoldAmt, 2000000000);
    // With 5 gold already held the sum would pass the limit again, so collecting has to hold it
    // too.
    game().resGold = 5;
    press("offGoldYesIapCollectButton");
    EXPECT_EQ(game().resGold, 2000000000);
}

TEST_F(OfflineGold, CollectingPaysOnceAndClosesTheView) {
    game().resGold = 1000;
    game().statGoldEarned = 7;
    // The state left by the fixture earns 10 a minute, so the hour pays 600, added to the gold
    // held and to the gold earned alike.
    ui().doOfflineGold(3600);
    press("offGoldNoIapCollectButton");
    EXPECT_EQ(game().resGold, 1600);
    EXPECT_EQ(game().statGoldEarned, 607);
    EXPECT_EQ(static_cast<UiText*>(ui().resGoldText)->text, "1,600");
    EXPECT_FALSE(onScreen("offGoldNoIap"));
    EXPECT_FALSE(onScreen("offGoldYesIap"));
}

}  // namespace
}  // namespace hr
