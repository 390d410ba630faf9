/*
 * Keeps the selected slot, its menus, the range circle and the heroes' places on the map in step
 * with each other. A tap toggles activePlacement and activeTower, and the menus and circle follow
 * from them. Building and removing maintain a link held on both sides: the slot's thisTower and
 * the hero's slot number, which is onPlaceNumChallenge on a challenge map and onPlaceNum
 * otherwise. returnHeroesToSlots() rebuilds the slot's side from the regular number.
 */
#include "combat/TowerManager.h"

#include "combat/Enemy.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/Tower.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
}  // namespace

TowerManager::TowerManager() { Instance = this; }

TowerManager::~TowerManager() {
    // A manager created later has already taken over Instance, and destroying the older one must
    // not clear it.
    if (Instance == this) Instance = nullptr;
}

bool TowerManager::challengeMapActive() const {
    const UIManager* ui = UIManager::Instance;
    return ui && (ui->isLoadingChallengeMap || ui->isPlayingChallengeMap);
}

void TowerManager::refreshAllPlacements() {
    for (TowerPlacement* p : listTowerPlacements) p->updatePlacementObject();
}

void TowerManager::clickedTowerPlacement(TowerPlacement* placement) {
    DataManager* data = DataManager::Instance;
    // Without a DataManager the tutorial counts as finished, so taps work normally.
    const int tutorialStep = data ? data->onTutNum : DataManager::tutorialFinished;
    bool tutorialAdvanced = false;
    if (tutorialStep == 3) {
        // The tutorial asks for the dungeon's second slot and nothing else.
        if (listPlacementsDungeon.size() < 2 || placement != listPlacementsDungeon[1] || placement == activePlacement)
            return;
        if (UIManager::Instance) {
            show(UIManager::Instance->tut3Panel, false);
            show(UIManager::Instance->tut3PlacementGlow, false);
        }
        data->onTutNum = 4;
        tutorialAdvanced = true;
    } else if (tutorialStep == 5) {
        return;
    }

    show(buildTowerMenu, false);
    show(infoTowerMenu, false);
    show(upgradeTowerMenu, false);
    putOutBuildFlash();

    if (placement == activePlacement) {
        activePlacement = nullptr;
        activeTower = nullptr;
    } else {
        activePlacement = placement;
        activeTower = placement->thisTower.get();
        if (!activeTower) {
            show(buildTowerMenu, true);
            SendMsgAndroidUtil::ClickOpenUIBtn("TowerPlacement", true);
        } else {
            show(upgradeTowerMenu, true);
        }
    }
    refreshAllPlacements();
    // The circle reads activeTower, so this has to follow the selection change above.
    updateRangeCircle();
    // The next step points into the build list, so it comes once the list is open.
    if (tutorialAdvanced && UIManager::Instance) UIManager::Instance->doTutorial();
}

void TowerManager::clickedExitButton() {
    // Passing the active slot itself takes the deselecting branch. During tutorial steps 3 and 5
    // that tap is refused, so the selection stays and only the main menu closes.
    if (activePlacement) clickedTowerPlacement(activePlacement);
    if (UIManager::Instance) show(UIManager::Instance->mainMenu, false);
}

void TowerManager::updateRangeCircle() {
    if (!towerRangeCircle) return;
    if (!activeTower) {
        towerRangeCircle->setActive(false);
        return;
    }
    float r = activeTower->getRange(false);
    towerRangeCircle->transform.setPosition(activeTower->transform().position() + Vec3{0, 0.1f, 0});
    // The scale is the diameter: a range of 6 gives 12 by 12.
    towerRangeCircle->transform.localScale = {2 * r, 2 * r, 1};
    towerRangeCircle->setActive(true);
}

void TowerManager::putOutBuildFlash() {
    // The flash may already be gone through the two-second timer set in buildTower().
    if (Visual* flash = buildFlash_.get()) scene().destroy(flash->gameObject);
    buildFlash_ = nullptr;
}

void TowerManager::initEnemyFocusArrow() {
    // Cleared before the UI checks, so the target is dropped even when there is no arrow to hide.
    focusEnemy = nullptr;
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->enemyFocusArrow) return;
    ui->enemyFocusArrow->setParent(ui->combatUiParent, false);
    ui->enemyFocusArrow->setActive(false);
}

// Expects an empty slot and a hero off the field: neither is checked, an earlier slot would keep
// its link to the hero, and numActiveTowers rises on every call.
void TowerManager::buildTower(Tower* hero, TowerPlacement* placement) {
    hero->transform().setPosition(placement->transform().position());
    if (challengeMapActive())
        hero->onPlaceNumChallenge = placement->placeNum;
    else
        hero->onPlaceNum = placement->placeNum;
    // The slot number must be set first, because Tower::update() puts a hero with both numbers at
    // zero back to sleep.
    hero->wake();  // a hero on no slot sleeps
    placement->thisTower = hero;
    placement->updatePlacementObject();
    activeTower = hero;
    numActiveTowers += 1;
    hero->spellCooldownTimer = hero->getFullCooldown();
    show(buildTowerMenu, false);
    show(upgradeTowerMenu, true);
    updateRangeCircle();
    UIManager* ui = UIManager::Instance;
    // The old flash has to go before buildFlash_ is overwritten below, or nothing could put it out
    // early.
    putOutBuildFlash();
    if (ui && ui->particlesBuiltTower) {
        GameObject* puff = scene().instantiate(*ui->particlesBuiltTower, hero->transform().position(),
                                               Quaternion::identity(), ui->combatObjectsParent);
        puff->setActive(true);
        scene().destroy(puff, 2.0f);
        buildFlash_ = puff->getComponent<Visual>();
    }
    if (SoundManager::Instance) SoundManager::Instance->playSwordDraw();
}

void TowerManager::removeTower(Tower* hero) {
    const bool challenge = challengeMapActive();
    // Only the number for the current kind of map is cleared; a hero removed from a challenge map
    // keeps its regular slot number.
    int& slot = challenge ? hero->onPlaceNumChallenge : hero->onPlaceNum;
    for (TowerPlacement* p : listTowerPlacements)
        if (p->thisTower.get() == hero) {
            p->thisTower = nullptr;
            p->updatePlacementObject();
        }
    // Tested before the slot is zeroed, so removing a hero that holds no slot here leaves the
    // count alone.
    if (slot != 0) numActiveTowers -= 1;
    slot = 0;
    hero->targetEnemy = nullptr;
    putOutBuildFlash();
    hero->transform().setPosition({0, parkingHeight, 0});
    if (activeTower == hero) activeTower = nullptr;
    updateRangeCircle();
}

int TowerManager::returnHeroesToSlots() {
    int returned = 0;
    for (Tower* hero : listTowers) {
        // Slot numbers start at 1, so number 3 means index 2; zero and numbers beyond this map's
        // slots are skipped.
        if (hero->onPlaceNum <= 0 || hero->onPlaceNum > static_cast<int>(listTowerPlacements.size())) continue;
        TowerPlacement* slot = listTowerPlacements[static_cast<size_t>(hero->onPlaceNum - 1)];
        hero->transform().setPosition(slot->transform().position());
        slot->thisTower = hero;
        slot->updatePlacementObject();
        ++returned;
    }
    return returned;
}

}  // namespace hr
