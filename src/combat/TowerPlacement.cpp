/*
 * Keeps a slot's flag and ring in step with the hero held in thisTower, and hands taps that miss
 * the UI to the TowerManager. Nothing here watches that reference, so updatePlacementObject has to
 * be called again whenever it changes.
 */
#include "combat/TowerPlacement.h"

#include "combat/TowerManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "ui/UIManager.h"

namespace hr {

void TowerPlacement::start() { updatePlacementObject(); }

void TowerPlacement::updatePlacementObject() {
    Tower* hero = thisTower.get();
    if (flag) flag->setActive(!hero);
    if (!circleRenderer || !UIManager::Instance) return;
    const UIManager& ui = *UIManager::Instance;
    if (!hero) {
        circleRenderer->color = ui.matPlacementLocked;
        return;
    }
    // A hero without a subclass counts as type 1 and gets the melee colour; a type other than 1 or
    // 2 gets the mage colour.
    switch (hero->subClass ? hero->subClass->towerType : 1) {
        case 1: circleRenderer->color = ui.matPlacementUnlockedMelee; break;
        case 2: circleRenderer->color = ui.matPlacementUnlockedRange; break;
        default: circleRenderer->color = ui.matPlacementUnlockedMage; break;
    }
}

void TowerPlacement::onMouseDown() {
    if (Input::isPointerOverUi() || !TowerManager::Instance) return;
    TowerManager::Instance->clickedTowerPlacement(this);
}

}  // namespace hr
