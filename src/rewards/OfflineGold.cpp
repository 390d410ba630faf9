// The gold a player earns while away, paid when the backend's clock shows the gap.

#include "core/GameManager.h"
#include "core/Gold.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "rewards/OfflineGoldPanel.h"
#include "rewards/RewardAmounts.h"
#include "ui/UIManager.h"

namespace hr {

// Calculates and displays the reward without paying it. The seconds are kept so that granting the
// offline perk can call this again for the same absence, replacing the saved amount.
void UIManager::doOfflineGold(int seconds) {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    saveOfflineTimeAmt = seconds;
    const OfflineGoldAmounts amounts = offlineGoldFor(*g, seconds);
    saveOfflineGoldAmt = amounts.gold;
    if (OfflineGoldPanel::Instance) OfflineGoldPanel::Instance->showReward(seconds, amounts);
    show(offGoldYesIap, g->iapOfflineGold);
    show(offGoldNoIap, !g->iapOfflineGold);
}

void UIManager::clickedOfflineCollectButton() {
    GameManager* g = GameManager::Instance;
    if (!g) return;
    // Pays the amount saved by the last doOfflineGold call, so a recalculation with the perk
    // replaces the earlier sum and isn't added to it.
    g->resGold = addGoldPayout(g->resGold, saveOfflineGoldAmt);
    updateResourcePanel();
    g->statGoldEarned = wrapAdd(g->statGoldEarned, saveOfflineGoldAmt);
    show(offGoldNoIap, false);
    show(offGoldYesIap, false);
}

}  // namespace hr
