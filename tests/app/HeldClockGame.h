#pragma once
// The game on its own backend whose clock the test holds (a Thursday, 10:00 UTC, unless moved):
// a returning player (highest wave 512, so every mode is open) in the game scene, connected,
// and the server-time check run and answered on demand.

#include "app/OnlineGame.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "server/ServerTime.h"
#include "ui/UIManager.h"

namespace hr {

// Unix milliseconds of a UTC date-time, for the held clock.
inline int64_t utcMillis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromCivil(year, month, day, hour, minute, second)->unixSeconds() * 1000;
}

class HeldClockGameTest : public OnlineGameTest {
  protected:
    void startPlaying() {
        keepReturningPlayersSave();
        launch();
        ASSERT_TRUE(framesUntilScene("GameScene"));
        frame();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(login().isConnectedPlayfab);
        show(ui().eulaPanel, false);  // agreed long ago
    }
    // One time check and everything it asks the backend, answered.
    void timeCheck() {
        game().checkTimes();
        ASSERT_TRUE(settle());
    }
    GameManager& game() { return *GameManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }

    server::ManualServerClock clock{utcMillis(2026, 12, 24, 10)};
};

}  // namespace hr
