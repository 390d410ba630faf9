#include "ui/StatusMarkers.h"

#include "combat/Enemy.h"
#include "combat/UtilityMethods.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

namespace hr {

namespace {

void placeAt(Component& marker, const Enemy& e, float height) {
    Vec3 p = e.transform().position();
    marker.transform().setPosition({p.x, height, p.z});
}

// The camera looks straight down, so a marker over the head shows at the top of the enemy's
// shape (the top of the screen is +z), `across` of its radius to the side.
void placeOverHead(Component& marker, const Enemy& e, const Visual* look, float height, float across) {
    const float radius = (look ? look->size : 1.0f) * 0.5f;
    Vec3 p = e.transform().position();
    marker.transform().setPosition({p.x + radius * across, height, p.z + radius * 0.9f});
}

}  // namespace

void EnemyMarker::attach(Enemy* enemy) {
    targetEnemy = enemy;
    targetLook = enemy->gameObject->getComponent<Visual>();
    gameObject->setActive(true);
    follow(*enemy);
}

bool EnemyMarker::followWhile(bool effectHolds) {
    Enemy* e = targetEnemy.get();
    if (!e || e->currHp <= 0 || !effectHolds) {
        targetEnemy = nullptr;
        gameObject->setActive(false);
        return false;
    }
    // Where a marker stands is for the eye alone: without a screen it only keeps its time.
    if (UtilityMethods::screenIsShown()) follow(*e);
    return true;
}

void StatusEffectFollower::follow(const Enemy& e) {
    placeAt(*this, e, statusEffect == 4 ? -0.5f : -1.0f);
}

void StatusEffectFollower::update() {
    const Enemy* e = targetEnemy.get();
    bool holds = e != nullptr;
    if (holds) {
        if (statusEffect == 1) holds = e->isFrosted;
        if (statusEffect == 3) holds = e->isBleeding;
        if (statusEffect == 4) holds = e->isFrozen;
    }
    followWhile(holds);
}

void StunEffectFollower::follow(const Enemy& e) {
    placeOverHead(*this, e, targetLook, e.isBoss ? 2.5f : 1.5f, 0.0f);
}

void StunEffectFollower::update() {
    const Enemy* e = targetEnemy.get();
    followWhile(e && (e->isStunned || e->isConfused || e->isLightninged));
}

void GoldLustMark::follow(const Enemy& e) {
    placeOverHead(*this, e, targetLook, (e.isBoss || e.isMiniBoss || e.isEpicBoss) ? 2.5f : 1.5f, 0.8f);
}

void GoldLustMark::update() {
    const Enemy* e = targetEnemy.get();
    if (!followWhile(e && e->goldLustMark != 1) || !UtilityMethods::screenIsShown()) return;
    transform().localRotation =
        transform().localRotation * Quaternion::angleAxis(180.0f * scene().deltaTime(), Vec3::up());
}

}  // namespace hr
