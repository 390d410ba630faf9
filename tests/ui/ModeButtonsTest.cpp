// The looks of the main screen's mode buttons.

#include <gtest/gtest.h>

#include "platform/ui/UiWidgets.h"
#include "ui/ModeButtons.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

// Parts are cut off, not rounded: 18,239 seconds is 5 hours, 3 minutes and 59 seconds, and shows
// as 5h 3m. From 86,400 seconds on, days replace the minutes.
TEST(ModeButtons, CountdownsShowHoursAndMinutesThenDaysAndHours) {
    struct Case { int64_t seconds; const char* shown; };
    for (const Case& c : {Case{0, "0h 0m"}, Case{59, "0h 0m"}, Case{5 * 3600 + 3 * 60 + 59, "5h 3m"},
                          Case{86399, "23h 59m"}, Case{86400, "1d 0h"}, Case{3 * 86400 + 7200, "3d 2h"},
                          // A countdown that ran past its end stays at zero.
                          Case{-90, "0h 0m"}})
        EXPECT_EQ(modeCountdown(c.seconds), c.shown) << c.seconds;
}

// One button goes through all the looks in turn, so each look must overwrite the colours that the
// one before it left behind.
TEST(ModeButtons, EachLookColoursIconsAndText) {
    UiImage icon;
    UiText text;
    UiPanel dot;
    // The button only points at these elements, so they are declared first and outlive it.
    ModeButton button{{&icon}, &text, &dot};

    button.showReady();
    EXPECT_EQ(button.caption(), "开始!");
    EXPECT_EQ(text.color, UIManager::colorYellow);
    EXPECT_EQ(icon.color, UIManager::colorWhite);

    // 7,260 seconds are two hours and one minute. Waiting fades the icon but keeps the text white.
    button.showWaiting(7260);
    EXPECT_EQ(button.caption(), "2h 1m");
    EXPECT_EQ(text.color, UIManager::colorWhite);
    EXPECT_EQ(icon.color, UIManager::colorWhiteFaded);

    button.showRunning(60);
    EXPECT_EQ(button.caption(), "0h 1m");
    EXPECT_EQ(text.color, UIManager::colorGreen);

    button.showClaim();
    EXPECT_EQ(button.caption(), "领取!");

    // Counting differs from waiting only in the icon, which has its full colour here.
    button.showCounting(3600);
    EXPECT_EQ(button.caption(), "1h 0m");
    EXPECT_EQ(text.color, UIManager::colorWhite);
    EXPECT_EQ(icon.color, UIManager::colorWhite);

    button.showUnavailable();
    EXPECT_EQ(button.caption(), "暂无");
    EXPECT_EQ(icon.color, UIManager::colorWhiteFaded);

    // The dot is switched on its own, apart from the looks.
    button.showNoticeDot(false);
    EXPECT_FALSE(dot.activeSelf());
    button.showNoticeDot(true);
    EXPECT_TRUE(dot.activeSelf());

    // A button whose screen is not built is left alone.
    ModeButton missing;
    missing.showReady();
    EXPECT_EQ(missing.caption(), "");
}

}  // namespace
}  // namespace hr
