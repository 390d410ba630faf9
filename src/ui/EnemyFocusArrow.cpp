#include "ui/EnemyFocusArrow.h"

#include <cmath>

#include "combat/Enemy.h"
#include "combat/TowerManager.h"
#include "combat/UtilityMethods.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/OverlayPlacement.h"

namespace hr {

void EnemyFocusArrow::update() {
    Enemy* focus = TowerManager::Instance ? TowerManager::Instance->focusEnemy.get() : nullptr;
    if (!focus) {
        gameObject->setActive(false);
        return;
    }
    // The camera looks straight down: "above" the enemy is up the screen, over its health bar
    // (bigger for a boss), bobbing so that the eye finds it.
    float above = (focus->isBoss || focus->isMiniBoss) ? 2.5f : 1.5f;
    UtilityMethods::MoveUiElementToWorldPosition(transform(), focus->transform().position());
    const float bob = 3.0f * std::sin(static_cast<float>(scene().time()) * 6.0f);
    liftOnScreen(transform(), enemyScreenRadius(*focus) + 18.0f * above + bob);
}

}  // namespace hr
