// Status effects on enemies: how each is applied and stacked. Their countdown and expiry run in
// the enemy's per-frame step.

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "ui/StatusMarkers.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Purely visual: without a UI, a pool object or the right component on it, no marker appears, but
// the caller still applies its status.
template <class Marker>
void takeMarker(const std::vector<GameObject*> UIManager::*pool, Enemy* enemy) {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    if (GameObject* o = UIManager::getPoolObject(ui->*pool))
        if (auto* marker = o->getComponent<Marker>()) marker->attach(enemy);
}

}  // namespace

void Enemy::showSpellImmuneText(Enemy* thisEnemy) { thisEnemy->showDamageText("immune", 18, UIManager::colorPuke); }

// Enemies with skillNum 4 only show the immune text. Stun, confusion and lightning share one
// marker, so it is taken only when none of the three is active, and that test has to come before
// the flag is set. The longer time wins: a 1 s stun on an enemy with 1.5 s left changes nothing.
void Enemy::applyStun(float _stunTime) {
    if (skillNum == 4) {
        showSpellImmuneText(this);
        return;
    }
    if (!isStunned && !isConfused && !isLightninged) takeMarker<StunEffectFollower>(&UIManager::stunPool, this);
    isStunned = true;
    stunnedTimer = std::max(stunnedTimer, _stunTime);
}

// Shield type 1 keeps out the stun splash, 2 the gold lust splash and 3 the frost splash. Immunity
// by skillNum is left to the single-target method called for each enemy.
void Enemy::applyStunSplash(float _stunTime, float _radius) {
    for (Enemy* e : enemiesAround(_radius))
        if (e->shieldType != 1) e->applyStun(_stunTime);
}

// There is no skillNum test here, so enemies immune to the other effects can be frozen too.
void Enemy::applyFreeze(float _time) {
    if (!isFrozen) takeMarker<StatusEffectFollower>(&UIManager::freezePool, this);
    isFrozen = true;
    frozenTimer = std::max(frozenTimer, _time);
}

void Enemy::applyFrost(float _slowAmt, float _time) {
    if (skillNum == 4) {
        showSpellImmuneText(this);
        return;
    }
    if (!isFrosted) takeMarker<StatusEffectFollower>(&UIManager::frostPool, this);
    isFrosted = true;
    // The time restarts with each hit while the slow keeps its highest value: 0.5 for 4 s followed
    // by 0.3 for 3 s leaves a slow of 0.5 with 3 s to go. The speed is recalculated last because
    // it has to see the new slow.
    frostedTimer = _time;
    frostedSlowAmt = std::max(frostedSlowAmt, _slowAmt);
    setUseMoveSpeed(calcUseMoveSpeed());
}

void Enemy::applyFrostSplash(float _radius, float _slowAmt, float _time) {
    for (Enemy* e : enemiesAround(_radius))
        if (e->shieldType != 3) e->applyFrost(_slowAmt, _time);
}

// A new bleed restarts the time and takes over the credit for the damage, while slow and damage
// each keep their highest value. The ticks may therefore deal an earlier hero's damage in the name
// of the latest one. The speed is not recalculated here; useSpell does that afterwards for heroes
// of type 3.
void Enemy::applyBleed(float _slowAmt, double _dmgAmt, Tower* _fromTower, float _time) {
    if (skillNum == 4) {
        showSpellImmuneText(this);
        return;
    }
    if (!isBleeding) takeMarker<StatusEffectFollower>(&UIManager::bleedPool, this);
    isBleeding = true;
    bleedingDmgTower = _fromTower;
    bleedingTimer = _time;
    bleedingSlowAmt = std::max(bleedingSlowAmt, _slowAmt);
    bleedingDmgAmt = std::max(bleedingDmgAmt, _dmgAmt);
}

void Enemy::takeBleedTick() { takeDamage(bleedingDmgAmt, false, bleedingDmgTower.get(), false, true); }

void Enemy::applyConfuse(float _time) {
    if (skillNum == 4) {
        showSpellImmuneText(this);
        return;
    }
    if (!isStunned && !isConfused && !isLightninged) takeMarker<StunEffectFollower>(&UIManager::stunPool, this);
    // Done only on entering confusion and before the flag is set. From waypoint 5 the target
    // becomes 4, and a second confusion only extends the time instead of stepping back to 3.
    if (!isConfused) onPathNum -= 1;  // turn back
    isConfused = true;
    confusedTimer = std::max(confusedTimer, _time);
}

// Strikes each enemy in the radius separately. A shielded or immune one takes neither damage nor
// slow, and the others are still struck. Without a tower or subclass the shield test uses type 0.
void Enemy::applyLightning(float _radius, double _dmg, Tower* _fromTower, float _time, float _slowAmt) {
    const int type = _fromTower && _fromTower->subClass ? _fromTower->subClass->towerType : 0;
    for (Enemy* e : enemiesAround(_radius)) {
        if (e->shieldedAgainst(type)) continue;
        if (e->skillNum == 4) {
            showSpellImmuneText(e);
            continue;
        }
        // A strike that kills its enemy still marks it; nothing follows from that.
        e->takeDamage(_dmg, false, _fromTower, false, true);
        if (!e->isStunned && !e->isConfused && !e->isLightninged)
            takeMarker<StunEffectFollower>(&UIManager::stunPool, e);
        e->isLightninged = true;
        e->lightningedTimer = std::max(e->lightningedTimer, _time);
        e->lightningedSlowAmt = std::max(e->lightningedSlowAmt, _slowAmt);
        e->setUseMoveSpeed(e->calcUseMoveSpeed());
    }
}

// A mark of 1 or less counts as unmarked. Marks don't add up: 3 followed by 2 stays 3 and takes no
// second marker.
void Enemy::applyGoldLust(int _goldAmt) {
    if (skillNum == 4) {
        showSpellImmuneText(this);
        return;
    }
    if (goldLustMark <= 1) takeMarker<GoldLustMark>(&UIManager::goldLustMarkPool, this);
    goldLustMark = std::max(goldLustMark, _goldAmt);
}

void Enemy::applyGoldLustSplash(int _goldAmt, float _radius) {
    for (Enemy* e : enemiesAround(_radius))
        if (e->shieldType != 2) e->applyGoldLust(_goldAmt);
}

}  // namespace hr
