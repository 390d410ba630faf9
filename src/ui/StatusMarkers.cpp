#include "ui/StatusMarkers.h"

#include "combat/Enemy.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

namespace hr {

namespace {

void hide(Component& marker, Ref<Enemy>& target) {
    target = nullptr;
    marker.gameObject->setActive(false);
}

void placeAt(Component& marker, const Enemy& e, float height) {
    Vec3 p = e.transform().position();
    marker.transform().setPosition({p.x, height, p.z});
}

// The camera looks straight down, so a marker over the head shows at the top of the enemy's
// shape (the top of the screen is +z), `across` of its radius to the side.
void placeOverHead(Component& marker, const Enemy& e, float height, float across) {
    const Visual* look = e.gameObject->getComponent<Visual>();
    const float radius = (look ? look->size : 1.0f) * 0.5f;
    Vec3 p = e.transform().position();
    marker.transform().setPosition({p.x + radius * across, height, p.z + radius * 0.9f});
}

}  // namespace

// Combat takes a marker before it sets the effect's flag, so attaching only places the marker;
// whether the effect still holds is asked from the next frame on.
void StatusEffectFollower::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    follow(*enemy);
}

void StatusEffectFollower::follow(const Enemy& e) {
    placeAt(*this, e, statusEffect == 4 ? -0.5f : -1.0f);
}

void StatusEffectFollower::update() {
    Enemy* e = targetEnemy.get();
    bool holds = e && e->currHp > 0;
    if (holds) {
        if (statusEffect == 1) holds = e->isFrosted;
        if (statusEffect == 3) holds = e->isBleeding;
        if (statusEffect == 4) holds = e->isFrozen;
    }
    if (!holds) {
        hide(*this, targetEnemy);
        return;
    }
    follow(*e);
}

void StunEffectFollower::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    follow(*enemy);
}

void StunEffectFollower::follow(const Enemy& e) {
    placeOverHead(*this, e, e.isBoss ? 2.5f : 1.5f, 0.0f);
}

void StunEffectFollower::update() {
    Enemy* e = targetEnemy.get();
    if (!e || e->currHp <= 0 || !(e->isStunned || e->isConfused || e->isLightninged)) {
        hide(*this, targetEnemy);
        return;
    }
    follow(*e);
}

void GoldLustMark::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    follow(*enemy);
}

void GoldLustMark::follow(const Enemy& e) {
    placeOverHead(*this, e, (e.isBoss || e.isMiniBoss || e.isEpicBoss) ? 2.5f : 1.5f, 0.8f);
}

void GoldLustMark::update() {
    Enemy* e = targetEnemy.get();
    if (!e || e->currHp <= 0 || e->goldLustMark == 1) {
        hide(*this, targetEnemy);
        return;
    }
    follow(*e);
    transform().localRotation =
        transform().localRotation * Quaternion::angleAxis(180.0f * scene().deltaTime(), Vec3::up());
}

}  // namespace hr
