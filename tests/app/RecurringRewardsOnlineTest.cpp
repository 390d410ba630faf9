// The recurring rewards on the game's own backend, whose clock the test holds and moves: offline
// gold needs five minutes away on the server's clock, and the daily reward opens at the server's
// midnight, continuing the streak on days in a row and starting it again after a missed day.

#include "app/HeldClockGame.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/RewardAmounts.h"

namespace hr {
namespace {

class RecurringRewardsOnline : public HeldClockGameTest {
  protected:
    UiCanvas& canvas() { return *scenes->activeScene()->findComponent<UiCanvas>(); }
    void press(std::string_view name) {
        UiElement* e = canvas().find(name);
        ASSERT_TRUE(e && e->activeInHierarchy()) << name << " is not on screen";
        UiElement* top = canvas().elementAt(e->rect().center());
        std::string chain;
        for (UiElement* p = top; p; p = p->parent()) chain += p->name + "<";
        ASSERT_EQ(top, e) << name << " lies under " << chain;
        canvas().click(e->rect().center());
    }
    // Opens and collects the daily reward, once the offline gold that came over it is collected;
    // the streak the panel showed.
    int collectDailyReward() {
        if (shown(ui().offGoldNoIap)) press("offGoldNoIapCollectButton");
        press("dailyPlayButton");
        const int streak = game().dailyPlayConsecDays;
        press("dailyPlayCollectButton");
        return streak;
    }
};

TEST_F(RecurringRewardsOnline, OfflineGoldIsPaidForFiveMinutesAwayOnTheServersClockNotForLess) {
    startPlaying();
    timeCheck();
    if (shown(ui().offGoldNoIap)) press("offGoldNoIapCollectButton");  // the time since the save
    clock.advance(299 * 1000);
    timeCheck();
    EXPECT_FALSE(shown(ui().offGoldNoIap)) << "4 minutes 59 seconds pay nothing";

    clock.advance(300 * 1000);
    timeCheck();
    ASSERT_TRUE(shown(ui().offGoldNoIap));
    EXPECT_EQ(ui().saveOfflineTimeAmt, 300);
    const int paid = offlineGoldFor(game(), 300).gold;
    EXPECT_GT(paid, 0);
    const int gold = game().resGold;
    press("offGoldNoIapCollectButton");
    EXPECT_EQ(game().resGold, gold + paid);
}

TEST_F(RecurringRewardsOnline, TheDailyStreakFollowsTheServersDays) {
    startPlaying();
    game().dailyPlayNextTime = "2026-12-24 00:00:00";
    game().dailyPlayConsecDays = 3;
    timeCheck();
    EXPECT_EQ(collectDailyReward(), 3);
    EXPECT_EQ(game().dailyPlayNextTime, "2026-12-25 00:00:00");
    timeCheck();
    EXPECT_FALSE(shown(ui().dailyPlayButton)) << "once a day";

    clock.set(utcMillis(2026, 12, 25, 0, 0, 5));  // the next server day, just after midnight
    timeCheck();
    EXPECT_EQ(collectDailyReward(), 4);

    // The 25th's reward was last collected on the 23rd: the 24th was missed.
    game().dailyPlayNextTime = "2026-12-24 00:00:00";
    clock.advance(9 * 3600 * 1000);
    timeCheck();
    EXPECT_EQ(collectDailyReward(), 1);
    EXPECT_EQ(game().dailyPlayConsecDays, 2);
    EXPECT_EQ(game().dailyPlayNextTime, "2026-12-26 00:00:00");
}

}  // namespace
}  // namespace hr
