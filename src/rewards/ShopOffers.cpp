// The ways into the shop's offers from the battlefield: the hero packs' buttons and the compact
// offer's button.

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "heroes/TowerInfoMenu.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "rewards/HeroPackPanel.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

namespace hr {

void UIManager::clickedPackButton(int packNum) {
    // During the tutorial the button does nothing; without a DataManager the check is skipped.
    if (DataManager::Instance && DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;
    const int pack = std::clamp(packNum, 0, 2);
    // The last offered second still counts, hence the + 1: if it were 99, a player at 40 seconds
    // would have 60 left, and one at 99 would have 1. The clamp above keeps the index within the
    // three packs.
    const int limit = HeroPackPanel::kLastOfferedSecond[static_cast<size_t>(pack)] + 1;
    const int played = GameManager::Instance ? GameManager::Instance->statTimePlayed : 0;
    if (HeroPackPanel::Instance) HeroPackPanel::Instance->open(pack, limit - played);
    // The host is told the number as it came in, not the clamped one.
    SendMsgAndroidUtil::ClickSelectBtn("clickedPackButton" + std::to_string(packNum));
}

void UIManager::heroPackInfoButton(Tower* thisTower) {
    clickedTowerInfoButton(thisTower);
}

// The button gives way to the offer it opens, with the mobile view shown and the Kong view hidden.
void UIManager::clickedIapAdButton() {
    show(iapAdButton, false);
    show(iapAdPanel, true);
    show(iapAdPanelMobile, true);
    show(iapAdPanelKong, false);
}

void UIManager::clickedIapAdStoreButton() {
    show(iapAdPanel, false);
    MainMenu* menu = MainMenu::Instance;
    if (!menu) return;
    menu->openMainMenu();
    // The menu is opened before its header button is chosen; the size check guards index 5.
    if (menu->mainMenuButtons.size() > 5) menu->clickedMenuHeaderButton(menu->mainMenuButtons[5]);
}

}  // namespace hr
