// The auto-player's heroes: it pulls on the best open blueprint button it can pay, tops up its
// blueprints with a few gems when a pull is only just out of reach, and keeps its strongest
// owned heroes on the field.

#include <algorithm>

#include "app/AutoPlayer.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroPulls.h"
#include "heroes/NewTowersPanel.h"
#include "heroes/TowerUnlockMenu.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace {

// Gems go to research; these buttons cost blueprints only, and only a hoard of gems is worth
// turning into the last few blueprints of a pull.
constexpr int kBlueprintButtons[] = {4, 2, 1};
constexpr int kGemsKeptForResearch = 200;

int bestOpenBlueprintButton(const GameManager& g) {
    for (int button : kBlueprintButtons)
        if (pullButtonOpen(g, button)) return button;
    return 1;
}

}  // namespace

void AutoPlayer::pullHeroes() {
    TowerManager& tm = *TowerManager::Instance;
    TowerUnlockMenu* menu = TowerUnlockMenu::Instance;
    if (!menu || !tm.newTowersPanel) return;
    // A batch under way: its results are closed once the reveal is over.
    if (tm.newTowersPanel->activeSelf()) {
        if (NewTowersPanel::Instance->summaryPanel->activeSelf())
            NewTowersPanel::Instance->clickedCloseResults();
        return;
    }
    GameManager& g = *GameManager::Instance;
    const int button = bestOpenBlueprintButton(g);
    const int price = pullButton(button).blueprints;
    if (g.resBps < price && g.resBps + 7 >= price && g.resGems >= kGemsKeptForResearch + 5)
        menu->buttonTrade(0);
    if (g.resBps < price) return;
    menu->clickedBuyAmtButton(3);  // as many as it can pay
    menu->clickedButtonUnlock(button);
    ++heroBatches;
}

void AutoPlayer::buildStrongestHeroes() {
    TowerManager& tm = *TowerManager::Instance;
    GameManager& g = *GameManager::Instance;
    if (g.movedTower) return;  // one removal a wave
    auto dps = [](const Tower* t) { return t->getDps(true, false, false); };
    Tower* best = nullptr;
    for (Tower* hero : tm.listTowers)
        if (hero->isUnlocked && hero->onPlaceNum == 0 && !hero->subClass->isExoticTower &&
            (!best || dps(hero) > dps(best)))
            best = hero;
    TowerPlacement* weakestSlot = nullptr;
    for (TowerPlacement* slot : tm.listTowerPlacements) {
        if (!slot->thisTower) return;  // a free slot: buildOwnedHeroes fills it
        if (slot->thisTower->subClass->isExoticTower) continue;
        if (!weakestSlot || dps(slot->thisTower.get()) < dps(weakestSlot->thisTower.get()))
            weakestSlot = slot;
    }
    // Worth a swap only when clearly stronger: a new hero starts at level 1.
    if (!best || !weakestSlot || dps(best) < 1.5 * dps(weakestSlot->thisTower.get())) return;
    tm.removeTower(weakestSlot->thisTower.get());
    g.movedTower = true;
    tm.buildTower(best, weakestSlot);
}

}  // namespace hr
