// The looks of the main screen's mode buttons.

#include "ui/ModeButtons.h"

#include "platform/Show.h"
#include "platform/text/DurationText.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

// Entries of `icons` may be null and `text` may be null; each is skipped on its own, so a button
// with only some of its elements still shows what it can.
void ModeButton::paint(Color iconColor, Color textColor, std::string caption) {
    for (UiImage* icon : icons)
        if (icon) icon->color = iconColor;
    if (text) {
        text->color = textColor;
        text->text = std::move(caption);
    }
}

// A count below zero is raised to 0, so -5 gives the same text as 0 when an end time has just
// passed.
std::string modeCountdown(int64_t secondsLeft) {
    return formatAdaptiveCountdown(TimeSpan::fromSeconds(secondsLeft < 0 ? int64_t{0} : secondsLeft));
}

void ModeButton::showReady() {
    paint(UIManager::colorWhite, UIManager::colorYellow, "开始!");
}
// The caption and its colour are the same as in showCounting; only the faded icons tell the two
// looks apart.
void ModeButton::showWaiting(int64_t secondsLeft) {
    paint(UIManager::colorWhiteFaded, UIManager::colorWhite, modeCountdown(secondsLeft));
}
void ModeButton::showCounting(int64_t secondsLeft) {
    paint(UIManager::colorWhite, UIManager::colorWhite, modeCountdown(secondsLeft));
}
void ModeButton::showUnavailable() {
    paint(UIManager::colorWhiteFaded, UIManager::colorWhite, "暂无");
}
void ModeButton::showClaim() {
    paint(UIManager::colorWhite, UIManager::colorYellow, "领取!");
}
void ModeButton::showRunning(int64_t secondsLeft) {
    paint(UIManager::colorWhite, UIManager::colorGreen, modeCountdown(secondsLeft));
}
void ModeButton::showNoticeDot(bool shown) {
    show(noticeDot, shown);
}

std::string ModeButton::caption() const {
    return text ? text->text : std::string();
}

// The set is built on the first call and lasts until the program ends. Its buttons hold plain
// pointers to screen elements and own none of them.
ModeButtons& ModeButtons::instance() {
    static ModeButtons buttons;
    return buttons;
}

}  // namespace hr
