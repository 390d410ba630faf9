// The daily-play reward: once a day on the backend's calendar, paid by the streak of days in a
// row. Every date here is the server's (GameManager::currTime), never the device's.

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "platform/DateTime.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "rewards/DailyPlayPanel.h"
#include "rewards/RewardAmounts.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// The tutorial's placement step, during which no reward screen may come over it.
constexpr int kTutorialPlacementStep = 3;

bool inTutorialPlacement() {
    return DataManager::Instance && DataManager::Instance->onTutNum == kTutorialPlacementStep;
}
}  // namespace

void UIManager::clickedDailyPlayButton() {
    GameManager* g = GameManager::Instance;
    if (!g || inTutorialPlacement()) return;
    show(dailyPlayPanel, true);
    // A whole day or more past the day it opened breaks the streak. A streak that never began
    // (nothing collected yet) counts as its first day too, so that the first reward pays.
    const auto opened = parseDateTime(g->dailyPlayNextTime);
    if ((opened && (g->currTime - *opened).days() > 0) || g->dailyPlayConsecDays < 1)
        g->dailyPlayConsecDays = 1;
    if (DailyPlayPanel::Instance) DailyPlayPanel::Instance->updatePanel();
}

void UIManager::clickedDailyPlayCollect() {
    GameManager* g = GameManager::Instance;
    if (!g) return;
    g->dailyPlayNextTime = formatDateTime(g->currTime.date().addDays(1));
    if (SoundManager::Instance) SoundManager::Instance->playReward();
    show(dailyPlayButton, false);
    show(dailyPlayPanel, false);
    const DailyPlayAmounts a = dailyPlayRewardFor(*g);
    g->resGold = addGoldPayout(g->resGold, a.gold);
    g->resBps = wrapAdd(g->resBps, a.blueprints);
    g->resGems = wrapAdd(g->resGems, a.gems);
    updateResourcePanel();
    g->dailyPlayConsecDays += 1;
}

}  // namespace hr
