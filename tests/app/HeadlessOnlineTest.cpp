// The headless game online: its own backend in-process, its clock following the simulated time,
// so that half an hour of play from a Saturday evening crosses into a tournament Sunday.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/HeadlessEvents.h"
#include "app/HeadlessOnline.h"
#include "app/HeadlessRunner.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

TEST(HeadlessOnline, HalfAnHourFromSaturdayEveningCrossesTheServersMidnight) {
    auto scene = makeHeadlessGame(5);
    HeadlessOnline online(*DateTime::fromCivil(2026, 12, 26, 23, 45));
    online.joinGame(*scene);
    UiPanel dailyPlayButton;  // the daily reward's own screen shows it in the game
    if (!UIManager::Instance->dailyPlayButton) UIManager::Instance->dailyPlayButton = &dailyPlayButton;
    show(UIManager::Instance->dailyPlayButton, false);

    HeadlessEvents events;
    HeadlessOptions options;
    options.seconds = 30 * 60;
    options.printWaves = false;
    options.afterFrame = [&](double t) {
        online.afterFrame(t);
        events.observe(t);
    };
    runHeadless(*scene, options, {});

    const GameManager& g = *GameManager::Instance;
    EXPECT_EQ(online.midnightsCrossed(), 1);
    EXPECT_EQ(formatDateTime(online.now()), "2026-12-27 00:15:00");
    EXPECT_GE(events.timeChecksAnswered(), 80);  // one every 20 s of the half hour
    EXPECT_TRUE(LoginManager::Instance->isConnectedPlayfab);
    EXPECT_EQ(g.currTime.date(), DateTime::fromCivil(2026, 12, 27));
    // The first check, on Saturday, set the daily reward for Sunday; Sunday's checks open it and
    // the auto-player collects it: the next one is Monday's.
    EXPECT_EQ(g.dailyPlayNextTime, "2026-12-28 00:00:00");
    EXPECT_FALSE(UIManager::Instance->dailyPlayButton->activeSelf());
    // The embedded backend announces Sunday's tournament, which the new player may join.
    EXPECT_EQ(g.tournOnDate, "2026-12-27 00:00:00");
    EXPECT_EQ(g.tournStatus, 1);
    // The operator's gift for the first day, claimed by the auto-player once.
    const auto& lines = events.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("gift claimed") != std::string::npos; }),
              1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("2026-12-27 00:00 UTC  daily reward open") == 0;
    })) << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("daily reward collected: streak 1, ") != std::string::npos;
    }));
    if (UIManager::Instance->dailyPlayButton == &dailyPlayButton)
        UIManager::Instance->dailyPlayButton = nullptr;
}

}  // namespace
}  // namespace hr
