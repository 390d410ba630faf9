#include "ui/StatusMarkers.h"

#include "combat/Enemy.h"
#include "platform/scene/GameObject.h"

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

}  // namespace

void StatusEffectFollower::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    update();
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
    placeAt(*this, *e, statusEffect == 4 ? -0.5f : -1.0f);
}

void StunEffectFollower::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    update();
}

void StunEffectFollower::update() {
    Enemy* e = targetEnemy.get();
    if (!e || e->currHp <= 0 || !(e->isStunned || e->isConfused || e->isLightninged)) {
        hide(*this, targetEnemy);
        return;
    }
    placeAt(*this, *e, e->isBoss ? 2.5f : 1.5f);
}

void GoldLustMark::attach(Enemy* enemy) {
    targetEnemy = enemy;
    gameObject->setActive(true);
    update();
}

void GoldLustMark::update() {
    Enemy* e = targetEnemy.get();
    if (!e || e->currHp <= 0 || e->goldLustMark == 1) {
        hide(*this, targetEnemy);
        return;
    }
    placeAt(*this, *e, (e->isBoss || e->isMiniBoss || e->isEpicBoss) ? 2.5f : 1.5f);
    transform().localRotation =
        transform().localRotation * Quaternion::angleAxis(180.0f * scene().deltaTime(), Vec3::up());
}

}  // namespace hr
