/*
 * Fills the offline-gold screen shown after time away. bindScreen takes the widgets out of the
 * loaded layout, keeping the texts here and handing the two alternative views to UIManager.
 * showReward then writes the same time and gold into both views, so it needs bindScreen to have
 * run first, and it leaves the choice of view to others.
 */
#include "rewards/OfflineGoldPanel.h"

#include "platform/DateTime.h"
#include "platform/text/DurationText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/RewardAmounts.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

OfflineGoldPanel::~OfflineGoldPanel() {
    // A panel created later has already taken over Instance, and the older one must not clear it
    // on its way out.
    if (Instance == this) Instance = nullptr;
}

void OfflineGoldPanel::bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui) {
    handlers.add("clickedOfflineCollectButton",
                 [](const std::string&) { UIManager::Instance->clickedOfflineCollectButton(); });
    UiBinder b(screen, handlers);
    ui.offGoldNoIap = b.bind<UiElement>("offGoldNoIap");
    ui.offGoldYesIap = b.bind<UiElement>("offGoldYesIap");
    offGoldNoIapTimeText = b.bind<UiText>("offGoldNoIapTimeText");
    offGoldYesIapTimeText = b.bind<UiText>("offGoldYesIapTimeText");
    offGoldNoIapGoldText = b.bind<UiText>("offGoldNoIapGoldText");
    offGoldYesIapGoldText = b.bind<UiText>("offGoldYesIapGoldText");
    offGoldNoIapDescText = b.bind<UiText>("offGoldNoIapDescText");
    b.finish();
}

void OfflineGoldPanel::showReward(int seconds, const OfflineGoldAmounts& amounts) {
    const std::string away = formatDaysHoursMinutes(TimeSpan::fromSeconds(seconds));
    const std::string gold = "+" + shortNumber(amounts.gold) + " Gold";
    offGoldNoIapTimeText->text = offGoldYesIapTimeText->text = away;
    offGoldNoIapGoldText->text = offGoldYesIapGoldText->text = gold;
    // The note names a loss from 14460 seconds on, the point where offlineGoldFor begins to cap:
    // 14459 seconds are 240 whole minutes and lose nothing, 14460 are 241 and lose one minute's
    // gold.
    offGoldNoIapDescText->text =
        seconds > 14459
            ? "*如果没有离线金币津贴，您最多只能收集4小时的离线进度，并且错过了额外的 <color=blue>+" +
                  shortNumber(amounts.missedGold) + "</color> 金币!"
            : "*如果没有离线金币津贴，您最多只能收集4小时的离线进度。";
}

}  // namespace hr
