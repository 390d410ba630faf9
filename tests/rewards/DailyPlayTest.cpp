// The daily-play reward on the backend's calendar: the streak over days in a row, its cap at
// ten days, a late return starting it again, and what the perks and the best wave multiply.

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "platform/Show.h"
#include "rewards/RewardAmounts.h"
#include "rewards/RewardScreensFixture.h"

namespace hr {
namespace {

class DailyPlay : public RewardScreensFixture {
  protected:
    // The time check found the reward open: its button shows.
    void rewardOpens(const char* now) {
        serverTime(now);
        // The button is shown directly and no time check runs here, so a test must itself choose a
        // time at which the reward is open.
        show(ui().dailyPlayButton, true);
    }
    void collect() {
        // The first press opens the panel and the second one collects. The ASSERT in between
        // leaves only this helper when the panel is missing.
        press("dailyPlayButton");
        ASSERT_TRUE(onScreen("dailyPlayPanel"));
        press("dailyPlayCollectButton");
    }
};

TEST_F(DailyPlay, TheStreakGrowsOnDaysInARowAndEachDayPaysMore) {
    game().dailyPlayNextTime = "2026-03-02 00:00:00";
    game().dailyPlayConsecDays = 1;
    rewardOpens("2026-03-02 08:30:00");
    press("dailyPlayButton");
    EXPECT_EQ(text("dailyPlayConsecDaysText"), "连续播放天数: 1");
    // Gold is 250 per day of the streak, so day 1 pays 250 and day 2 pays 500, which together make
    // the 750 at the end.
    EXPECT_EQ(text("dailyPlayGoldText"), "+250 金币");
    EXPECT_EQ(text("dailyPlayBpText"), "+10 蓝图");
    EXPECT_EQ(text("dailyPlayGemText"), "+10 钻石");
    press("dailyPlayCollectButton");
    EXPECT_EQ(game().resGold, 250);
    EXPECT_EQ(game().resBps, 10);
    EXPECT_EQ(game().resGems, 10);
    // The streak is raised after paying. The stored number is therefore the day the next reward
    // will count as, not the number of rewards collected.
    EXPECT_EQ(game().dailyPlayConsecDays, 2);
    // The next time is a midnight and not 24 hours after collecting, so collecting at 08:30 does
    // not push the next reward to 08:30.
    EXPECT_EQ(game().dailyPlayNextTime, "2026-03-03 00:00:00")
        << "the next day's midnight on the server's calendar";
    EXPECT_FALSE(onScreen("dailyPlayButton"));
    EXPECT_FALSE(onScreen("dailyPlayPanel"));
    EXPECT_EQ(ui().resGoldText->text, "250");

    // Late on the next day still continues the streak.
    rewardOpens("2026-03-03 23:59:59");
    press("dailyPlayButton");
    EXPECT_EQ(text("dailyPlayConsecDaysText"), "连续播放天数: 2");
    EXPECT_EQ(text("dailyPlayGoldText"), "+500 金币");
    press("dailyPlayCollectButton");
    EXPECT_EQ(game().dailyPlayConsecDays, 3);
    EXPECT_EQ(game().dailyPlayNextTime, "2026-03-04 00:00:00");
    EXPECT_EQ(game().resGold, 750);
}

struct LateCase {
    const char* opened;  // the server time the panel opens at; the reward opened on 2026-03-10
    int streakShown;
};

// Reuses the helpers of DailyPlay and adds only the parameter, as that fixture already brings the
// gtest base.
class LateReturns : public DailyPlay, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateReturns, AFullDayPastTheOpeningStartsTheStreakAgain) {
    game().dailyPlayNextTime = "2026-03-10 00:00:00";
    game().dailyPlayConsecDays = 6;
    rewardOpens(GetParam().opened);
    press("dailyPlayButton");
    // Checked before anything is collected: opening the panel is what resets the streak, so the
    // player sees the new number and the amounts that go with it.
    EXPECT_EQ(game().dailyPlayConsecDays, GetParam().streakShown);
    EXPECT_EQ(text("dailyPlayConsecDaysText"), "连续播放天数: " + std::to_string(GetParam().streakShown));
    press("dailyPlayCollectButton");
    EXPECT_EQ(game().dailyPlayConsecDays, GetParam().streakShown + 1);
}

// The limit is exactly one day after the opening. The last second of 2026-03-10 keeps the 6, and
// midnight of 2026-03-11 already gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, LateReturns,
                         ::testing::Values(LateCase{"2026-03-10 00:00:00", 6},
                                           LateCase{"2026-03-10 23:59:59", 6},
                                           LateCase{"2026-03-11 00:00:00", 1},
                                           LateCase{"2026-03-12 09:00:00", 1}));

TEST_F(DailyPlay, AStreakOfTwelvePaysLikeTen) {
    game().dailyPlayNextTime = "2026-03-10 00:00:00";
    rewardOpens("2026-03-10 12:00:00");
    game().dailyPlayConsecDays = 12;
    const DailyPlayAmounts twelve = dailyPlayRewardFor(game());
    game().dailyPlayConsecDays = 10;
    const DailyPlayAmounts ten = dailyPlayRewardFor(game());
    // The amounts stop growing at ten days: 10 * 250 = 2500 and not 3000 for twelve.
    EXPECT_EQ(twelve.gold, 2500);
    EXPECT_EQ(twelve.gold, ten.gold);
    EXPECT_EQ(twelve.blueprints, 100);
    EXPECT_EQ(twelve.gems, ten.gems);
    game().dailyPlayConsecDays = 12;
    collect();
    EXPECT_EQ(game().resGold, 2500);
    // Only the payment is capped. The counter itself runs on from 12 to 13.
    EXPECT_EQ(game().dailyPlayConsecDays, 13);
}

TEST_F(DailyPlay, PerksAndTheBestWaveMultiply) {
    game().dailyPlayConsecDays = 1;
    game().statHighestWave = 3500;
    // At wave 3500 the gold fits a factor of 2 times 3 for each full thousand waves, 3 * 3 * 3 =
    // 27. Blueprints fit 2 times 2 per thousand, 2 * 8 = 16.
    EXPECT_EQ(dailyPlayRewardFor(game()).gold, 250 * 2 * 27);
    EXPECT_EQ(dailyPlayRewardFor(game()).blueprints, 10 * 16);
    game().iap2xGameSpeed = true;
    game().iap2xGoldDrop = true;
    // Both perks together raise the gold four times, from 2 to 8. The gems get only one doubling
    // from them.
    EXPECT_EQ(dailyPlayRewardFor(game()).gold, 250 * 8 * 27);
    EXPECT_EQ(dailyPlayRewardFor(game()).gems, 10 * 2 * 16);
    // One wave short of the first thousand: the factors per thousand are gone, and the plain
    // factor of 2 remains for gold and gems.
    game().statHighestWave = 999;
    EXPECT_EQ(dailyPlayRewardFor(game()).gold, 250 * 8);
    EXPECT_EQ(dailyPlayRewardFor(game()).gems, 10 * 2 * 2);
}

// A new player's streak has not begun (nothing collected yet): the first reward is a first day's,
// not nothing.
TEST_F(DailyPlay, TheFirstRewardEverPaysAFirstDay) {
    // Makes sure the test really starts from a streak of 0. It is paid as day 1, and the counter
    // then goes to 2, just as after a normal first day.
    ASSERT_EQ(game().dailyPlayConsecDays, 0);
    game().dailyPlayNextTime = "2026-03-10 00:00:00";
    rewardOpens("2026-03-10 07:00:00");
    collect();
    EXPECT_EQ(game().resGold, 250);
    EXPECT_EQ(game().dailyPlayConsecDays, 2);
}

TEST_F(DailyPlay, TheButtonDoesNothingDuringTheTutorialsPlacementStep) {
    DataManager::Instance->onTutNum = 3;
    // Called directly and not through a press, so the handler itself has to refuse while onTutNum
    // is 3.
    ui().clickedDailyPlayButton();
    EXPECT_FALSE(shown(ui().dailyPlayPanel));
}

}  // namespace
}  // namespace hr
