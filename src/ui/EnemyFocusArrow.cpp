/*
 * Places the arrow above TowerManager's focusEnemy on each update, and deactivates its own object
 * when there is no manager or no focus.
 */
#include "ui/EnemyFocusArrow.h"

#include "combat/Enemy.h"
#include "combat/TowerManager.h"
#include "combat/UtilityMethods.h"
#include "platform/scene/GameObject.h"

namespace hr {

void EnemyFocusArrow::update() {
    Enemy* focus = TowerManager::Instance ? TowerManager::Instance->focusEnemy.get() : nullptr;
    if (!focus) {
        gameObject->setActive(false);
        return;
    }
    // Bosses and mini bosses get more height, in world units.
    float above = (focus->isBoss || focus->isMiniBoss) ? 2.5f : 1.5f;
    UtilityMethods::MoveUiElementToWorldPosition(transform(), focus->transform().position() + Vec3{0, above, 0});
}

}  // namespace hr
