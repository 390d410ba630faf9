#pragma once
// The main screen's mode buttons (challenge map, epic boss, bounty, tournament, orc horde, boss
// rush) and the looks they take: the timed-event check sets them from the server's clock, the
// modes themselves while they run. The HUD layout that shows the buttons fills in the elements;
// a button whose elements are missing (no screen, a test) is left alone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace hr {

class UiElement;
class UiImage;
class UiText;

struct ModeButton {
    std::vector<UiImage*> icons;
    UiText* text = nullptr;
    UiElement* noticeDot = nullptr;  // the dot telling the player something waits here

    // Icons white, text yellow "开始!".
    void showReady();
    // Icons faded, text white with the countdown ("3h 5m", or "2d 4h" for a day or more).
    void showWaiting(int64_t secondsLeft);
    // Icons white, text white with the countdown: open, but nothing left to play until then.
    void showCounting(int64_t secondsLeft);
    // Icons faded, text white "暂无".
    void showUnavailable();
    // Icons white, text yellow "领取!".
    void showClaim();
    // Icons white, text green with the countdown.
    void showRunning(int64_t secondsLeft);
    void showNoticeDot(bool shown);
    // Any other look a mode gives its own button: icons in `iconColor`, text `caption` in
    // `textColor` (boss rush's "Active" and "准备!").
    void paint(Color iconColor, Color textColor, std::string caption);

    // The text showing, for tests and the auto-player ("" without a text element).
    std::string caption() const;
};

// The countdown of a mode button: hours and minutes, or days and hours from a full day on.
std::string modeCountdown(int64_t secondsLeft);

class ModeButtons {
  public:
    static ModeButtons& instance();

    ModeButton challengeMap;
    ModeButton epicBoss;
    ModeButton bounty;
    ModeButton tournament;
    ModeButton orcHorde;
    ModeButton bossRush;
};

}  // namespace hr
