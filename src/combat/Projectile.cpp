/*
 * Carries a hero's hit to its target and applies it on arrival. Tower::dealDmg picks an inactive
 * projectile from the hero's pool, fills in its fields and activates it; update() then moves it
 * frame by frame until impact(). There the same object either takes a new target for a bounce or
 * ends in initProjectile(), which makes it available again. A nonzero bounceDmg marks that the
 * first hit is over.
 */
#include "combat/Projectile.h"

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/UtilityMethods.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/scene/GameObject.h"

namespace hr {

void Projectile::initProjectile() {
    fromTower = nullptr;
    targetEnemy = nullptr;
    dmgAmt = 0;
    isCrit = false;
    // Tower::dealDmg sets the bounce fields only for a bouncing spell, so a leftover count would
    // make the next ordinary shot bounce.
    bouncesRemaining = 0;
    bounceDmgRatio = 0;
    bounceDmg = 0;
    bounceEnemy1 = bounceEnemy2 = bounceEnemy3 = nullptr;
    spawnTimer = 0;
    gameObject->setActive(false);
}

void Projectile::update() {
    Enemy* target = targetEnemy.get();
    if (!target || target->currHp <= 0 || !fromTower) {
        initProjectile();
        return;
    }
    if (target->onPathNum == static_cast<int>(EnemyManager::Instance->listUsePath.size())) {
        initProjectile();
        return;
    }
    const GameManager& g = *GameManager::Instance;
    const float frameTime = scene().deltaTime();
    spawnTimer += frameTime;

    Vec3 aim = target->transform().position() + Vec3{0, 1, 0};
    // At double speed with speedy waves this is 20 * 2 * 1.5 = 60 units a second, one unit a frame
    // at 60 frames; the hit distance grows to 0.80 to suit.
    float step = frameTime * 20.0f * g.settings2xSpeed;
    if (g.settingsSpeedyWaves) step *= 1.5f;
    float hitDistance = g.settings2xSpeed == 2.0f ? 0.55f : 0.30f;
    if (g.settingsSpeedyWaves) hitDistance += 0.25f;

    Vec3 here = transform().position();
    // After one second of unscaled frame time the hit lands from wherever the projectile is.
    if (Vec3::distance(here, aim) > hitDistance && spawnTimer <= 1.0f) {
        // Pointing along the flight is for the eye alone: the flight itself moves straight at the aim.
        if (UtilityMethods::screenIsShown()) transform().lookAt(aim);
        transform().setPosition(Vec3::moveTowards(here, aim, step));
        return;
    }
    impact();
}

void Projectile::impact() {
    Enemy* target = targetEnemy.get();
    Tower* hero = fromTower.get();
    if (bounceDmg != 0) {
        hero->isCastingSpell = false;
        target->takeDamage(bounceDmg, false, hero, false, true);
    } else {
        if (hero->isCastingSpell) {
            hero->isCastingSpell = false;
            target->useSpell(hero);
        }
        if (target->currHp >= 0) target->takeDamage(dmgAmt, isCrit, hero, true, false);
    }
    // The hit may have ended the wave, or even the hero's place on the field; what was hit stays.
    if (bouncesRemaining == 0 || !fromTower) {
        initProjectile();
        return;
    }
    // Worked out once, so bounces do not weaken further: 1000 damage at ratio 0.25 gives 250 on
    // each bounce.
    if (bounceDmg == 0) bounceDmg = dmgAmt * bounceDmgRatio;
    if (!bounceEnemy1)
        bounceEnemy1 = target;
    else if (!bounceEnemy2)
        bounceEnemy2 = target;
    else if (!bounceEnemy3)
        bounceEnemy3 = target;
    Enemy* next = findBounceTarget();
    bouncesRemaining -= 1;
    if (!next) {
        initProjectile();
        return;
    }
    targetEnemy = next;
}

Enemy* Projectile::findBounceTarget() const {
    const int type = fromTower->subClass->towerType;
    const Vec3 here = transform().position();
    Enemy* best = nullptr;
    float bestDistance = bounceRadius;
    for (Enemy* e : EnemyManager::Instance->listCurrEnemies) {
        if (!e->isInGameArea || e->currHp <= 0 || e->shieldType == type) continue;
        if (bounceEnemy1 == e || bounceEnemy2 == e || bounceEnemy3 == e) continue;
        float d = Vec3::distance(here, e->transform().position());
        // An enemy exactly at bounceRadius still counts; on equal distances the earlier one in the
        // list stays.
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace hr
