#include "heroes/TowerUpgradeMenu.h"

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Numeric.h"
#include "platform/scene/GameObject.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/UIManager.h"

namespace hr {

int TowerUpgradeMenu::discountedLevelCost(const Tower& hero) {
    float factor = singleFactor(1.0f, -0.02f, GameManager::Instance->generalTree5);
    return truncToInt(factor * static_cast<float>(hero.levelCost));
}

int TowerUpgradeMenu::milestoneCost(const Tower& hero) { return wrapMul(hero.levelCost, 5); }

bool TowerUpgradeMenu::atMilestone(const Tower& hero) { return hero.level == hero.nextLevelMilestone; }

void TowerUpgradeMenu::open(Tower* hero) {
    thisTower = hero;
    updateMenu();
}

void TowerUpgradeMenu::updateMenu() {
    if (!thisTower) return;
    useLevelCost = discountedLevelCost(*thisTower);
    savedGold = GameManager::Instance->resGold;
}

void TowerUpgradeMenu::update() {
    if (thisTower && GameManager::Instance->resGold != savedGold) updateMenu();
}

void TowerUpgradeMenu::buttonUpgrade() {
    GameManager& g = *GameManager::Instance;
    Tower& hero = *thisTower;
    g.resGold = wrapSub(g.resGold, useLevelCost);
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    hero.level += 1;
    hero.baseDps += 8.0;
    hero.levelCost = wrapAdd(hero.levelCost, hero.nextLevelMilestone / 25 * 5);
    g.statHeroLevels += 1;
    g.checkMissionCompletion();
    updateMenu();
    g.advanceMission(4, 5);
    g.checkMissionCompletion();
    if (DataManager::Instance && DataManager::Instance->onTutNum == 5) {
        DataManager::Instance->onTutNum = 6;
        if (UIManager::Instance) UIManager::Instance->doTutorial();
    }
    SendMsgAndroidUtil::ClickSkillUpBtn("dfs");
}

void TowerUpgradeMenu::buttonLevelMilestone() {
    GameManager& g = *GameManager::Instance;
    Tower& hero = *thisTower;
    g.resGold = wrapSub(g.resGold, milestoneCost(hero));
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    hero.nextLevelMilestone += 25;
    hero.milestonesBonus *= 1.1f;
    g.statLevelMilestones += 1;
    updateMenu();
    bool reported = g.m4Num == 7 || g.m5Num == 7;
    g.advanceMission(4, 7);
    g.checkMissionCompletion();
    if (!reported) SendMsgAndroidUtil::ClickSelectBtn("buttonLevelMilestone");
}

void TowerUpgradeMenu::buttonRemove() {
    if (DataManager::Instance && DataManager::Instance->onTutNum < 99) return;
    TowerManager& tm = *TowerManager::Instance;
    Tower* hero = tm.activeTower;
    if (!hero) return;
    if (hero->subClass->isExoticTower) {
        hero->spellActiveTimer = 0;
        hero->spellCooldownTimer = hero->getExoticCooldownTime();
    }
    const bool challenge = UIManager::Instance && UIManager::Instance->isPlayingChallengeMap;
    tm.removeTower(hero);
    tm.activePlacement = nullptr;
    if (tm.upgradeTowerMenu) tm.upgradeTowerMenu->setActive(false);
    for (TowerPlacement* p : tm.listTowerPlacements) p->updatePlacementObject();
    tm.updateRangeCircle();
    if (!challenge) GameManager::Instance->movedTower = true;
    SendMsgAndroidUtil::ClickSelectBtn("buttonRemove");
}

}  // namespace hr
