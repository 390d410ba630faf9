#include "app/AutoPlayer.h"

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/GameObject.h"
#include "ui/UIManager.h"

namespace hr {

void AutoPlayer::update() {
    sinceDecision += scene().deltaTime();
    if (sinceDecision < decisionInterval) return;
    sinceDecision = 0;
    handleDefeat();
    buildOwnedHeroes();
    buyUpgrades();
}

void AutoPlayer::handleDefeat() {
    UIManager& ui = *UIManager::Instance;
    if (ui.isPrestiging || ui.isContinuing) return;
    if (ui.defeatNewPlayerPanel && ui.defeatNewPlayerPanel->activeSelf())
        ui.clickedRestartWaveNewPlayer();
    else if (ui.defeatPanel && ui.defeatPanel->activeSelf())
        ui.buttonDefeatContinue();
}

void AutoPlayer::buildOwnedHeroes() {
    TowerManager& tm = *TowerManager::Instance;
    for (Tower* hero : tm.listTowers) {
        if (!hero->isUnlocked || hero->onPlaceNum != 0) continue;
        TowerPlacement* freeSlot = nullptr;
        for (TowerPlacement* slot : tm.listTowerPlacements)
            if (!slot->thisTower) {
                freeSlot = slot;
                break;
            }
        if (!freeSlot) return;
        tm.buildTower(hero, freeSlot);
    }
}

void AutoPlayer::buyUpgrades() {
    GameManager& g = *GameManager::Instance;
    TowerUpgradeMenu* menu = TowerUpgradeMenu::Instance;
    if (!menu) return;
    // Buy one thing at a time, always the cheapest, until nothing is affordable.
    for (int guard = 0; guard < 1000; ++guard) {
        Tower* cheapest = nullptr;
        int cheapestCost = 0;
        for (Tower* hero : TowerManager::Instance->listTowers) {
            // Exotic heroes have no levels to buy.
            if (hero->onPlaceNum == 0 || !hero->isUnlocked || hero->subClass->isExoticTower) continue;
            int cost = TowerUpgradeMenu::atMilestone(*hero) ? TowerUpgradeMenu::milestoneCost(*hero)
                                                            : TowerUpgradeMenu::discountedLevelCost(*hero);
            if (!cheapest || cost < cheapestCost) cheapest = hero, cheapestCost = cost;
        }
        if (!cheapest || cheapestCost > g.resGold) return;
        menu->open(cheapest);
        if (TowerUpgradeMenu::atMilestone(*cheapest))
            menu->buttonLevelMilestone();
        else
            menu->buttonUpgrade();
    }
}

}  // namespace hr
