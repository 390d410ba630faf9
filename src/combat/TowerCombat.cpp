// A hero in combat: choosing a target, the attack rhythm, the delayed hit and its projectile,
// and the exotic heroes' timed spell.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Projectile.h"
#include "combat/TowerManager.h"
#include "combat/UtilityMethods.h"
#include "core/GameManager.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr float kAttackTimerCap = 10.0f;
// Cooldowns this long belong to heroes whose spell is passive; nothing shortens them.
constexpr float kPassiveCooldown = 999.0f;

struct Bounce {
    int towerID;
    int bounces;
    float ratio;
};
constexpr std::array<Bounce, 5> kBouncingSpells{{
    {222, 1, 0.25f}, {242, 1, 0.33f}, {252, 2, 0.4f}, {271, 2, 0.5f}, {281, 3, 0.75f},
}};

bool defeatShowing() {
    const UIManager* ui = UIManager::Instance;
    return ui && ui->defeatPanel && ui->defeatPanel->activeSelf();
}

}  // namespace

Enemy* Tower::getTargetEnemy() const { return getTargetEnemy(getRange(false), nullptr); }

Enemy* Tower::getTargetEnemy(float range, float* nearestSqr) const {
    if (attPriority == 3) return nullptr;
    // Squared distances only rule out enemies clearly beyond reach; the exact test is the distance.
    const float outOfReach = range * range * 1.0001f + 1e-6f;
    const Vec3 here = transform().position();
    const Enemy* current = targetEnemy.get();
    const Enemy* attacking = savedEnemy.get();
    const int blockedBy = subClass->towerType;
    Enemy* best = nullptr;
    double bestScore = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (Enemy* e : EnemyManager::Instance->listCurrEnemies) {
        const Vec3 offset = e->transform().position() - here;
        const float sqrDistance = offset.sqrMagnitude();
        nearest = std::min(nearest, sqrDistance);
        if (sqrDistance > outOfReach) continue;
        if (!e->isInGameArea || e == current || e == attacking || e->shieldType == blockedBy) continue;
        float distance = offset.magnitude();
        if (distance > range) continue;
        switch (attPriority) {
            case 0:
                if (!best || distance < bestScore) best = e, bestScore = distance;
                break;
            case 1:
                if (e->currHp > 0 && (!best || e->currHp > bestScore)) best = e, bestScore = e->currHp;
                break;
            case 2:
                if (!best || e->currHp < bestScore) best = e, bestScore = e->currHp;
                break;
            default: break;
        }
    }
    if (nearestSqr) *nearestSqr = nearest;
    return best;
}

Enemy* Tower::findTargetEnemy(float range, float frameTime) {
    const Vec3 here = transform().position();
    const EnemyManager& em = *EnemyManager::Instance;
    NobodyInReach& last = nobodyInReach;
    const int64_t frame = scene().frameCount();
    if (last.known && last.frame == frame - 1 && last.era == EnemyManager::placementEra() &&
        last.here == here && last.range == range) {
        // Each enemy has walked at most one step since the last look at this time of the frame:
        // the one of the previous frame or the one of this frame, depending on whether it is
        // updated after or before this hero. The bound takes the longer frame of the two, a
        // thousandth more and a ten-thousandth of a unit for the rounding of each step.
        const float step = std::max(frameTime, last.lastFrameTime) * em.fastestWalk() * 1.001f + 1e-4f;
        last.lastFrameTime = frameTime;
        last.frame = frame;
        last.spare -= step;
        if (last.spare > 0) return nullptr;
    }
    last.known = false;
    float nearestSqr = 0;
    Enemy* found = getTargetEnemy(range, &nearestSqr);
    if (!found && attPriority != 3) {
        // A hundredth of a unit to spare for the rounding of the distances themselves.
        const float spare = std::sqrt(nearestSqr) - range - 0.01f;
        if (spare > 0) last = {true, frame, EnemyManager::placementEra(), here, range, spare, frameTime};
    }
    return found;
}

bool Tower::isOnPlayedMap() const {
    const UIManager* ui = UIManager::Instance;
    bool challenge = ui && (ui->isLoadingChallengeMap || ui->isPlayingChallengeMap);
    return challenge ? onPlaceNumChallenge != 0 : onPlaceNum != 0;
}

void Tower::update() {
    // Most of the roster stands on no slot of any map: nothing to do, and the cheapest test first.
    // Such a hero leaves the frame loop until it is placed, which wakes it.
    if (onPlaceNum == 0 && onPlaceNumChallenge == 0) {
        sleep();
        return;
    }
    const UIManager* ui = UIManager::Instance;
    if (!SceneLoadManager::Instance || !SceneLoadManager::Instance->gameIsLoaded) return;
    if (!isOnPlayedMap()) return;
    if (ui && ui->gameIsPaused) {
        if (animator && !animator->isPlaying("Idle")) animator->play("Idle");
        return;
    }
    if (defeatShowing()) return;

    const float dt = scene().deltaTime() * GameManager::Instance->settings2xSpeed;
    const TowerManager& tm = *TowerManager::Instance;

    if (subClass->isExoticTower) {
        if (spellActiveTimer > 0) {
            spellActiveTimer -= dt;
        } else if (spellCooldownTimer > 0) {
            spellCooldownTimer -= dt;
            if (spellCooldownTimer <= 0) {
                spellActiveTimer = 15;
                spellCooldownTimer = getExoticCooldownTime();
                if (animator) animator->play("Spell");
                GameObject* banner = nullptr;
                if (ui) banner = subClass->towerID == 191   ? ui->exoticSkillMelee
                                 : subClass->towerID == 291 ? ui->exoticSkillRange
                                 : subClass->towerID == 391 ? ui->exoticSkillMage
                                                            : nullptr;
                if (banner) banner->setActive(true);
            }
        }
        return;
    }

    if (tm.exoticMage && tm.exoticMage->spellActiveTimer > 0 && spellCooldownTimer > 2 &&
        spellCooldownTimer < kPassiveCooldown) {
        spellCooldownTimer = 2;
        spellCooldownTimer -= dt;
    } else if (spellCooldownTimer > 0) {
        spellCooldownTimer -= dt;
    }
    if (attSpeedTimer < kAttackTimerCap) attSpeedTimer += dt;

    // The range cannot change between here and the attack: one figure serves the whole step.
    const float range = getRange(false);
    if (!targetEnemy || targetEnemy->currHp <= 0) targetEnemy = findTargetEnemy(range, dt);
    if (!targetEnemy) return;
    const Vec3 here = transform().position();
    if (Vec3::distance(here, targetEnemy->transform().position()) > range) {
        targetEnemy = nullptr;
        return;
    }
    if (Enemy* focus = tm.focusEnemy.get();
        focus && focus->currHp >= 0 && targetEnemy != focus && Vec3::distance(here, focus->transform().position()) <= range)
        targetEnemy = focus;

    // Facing the target is for the eye alone; the shot leaves from the hero's position either way.
    if (UtilityMethods::screenIsShown()) {
        Vec3 aim = targetEnemy->transform().position();
        aim.y = here.y;
        transform().localRotation = UtilityMethods::SmoothlyLook(transform(), aim);
    }

    if (attSpeedTimer >= getAttSpeed(false)) {
        attSpeedTimer = 0;
        attackEnemy();
        if (spellCooldownTimer <= 0) {
            isCastingSpell = true;
            spellCooldownTimer = getSpellCooldownTime(false);
            if (ui)
                if (GameObject* spark = UIManager::getPoolObject(ui->useSpellParticlesPool)) {
                    Vec3 p = transform().position();
                    spark->transform.setPosition({p.x, 0.1f, p.z});
                    spark->setActive(true);
                }
            GameManager& g = *GameManager::Instance;
            g.advanceMission(4, 3);
            g.statHeroSkillsUsed += 1;
            g.checkMissionCompletion();
        }
    }
}

void Tower::attackEnemy() {
    static constexpr const char* kAttacks[3] = {"Attack1", "Attack2", "Attack3"};
    float length = 0.5f;
    if (animator) {
        animator->play(kAttacks[Random::range(0, 3)]);
        length = animator->currentStateLength();
    }
    float interval = getAttSpeed(false) / GameManager::Instance->settings2xSpeed;
    if (length > interval) {
        if (animator) animator->setFloat("AnimSpeed", length / interval);
        length = interval;
    }
    savedEnemy = targetEnemy;
    invoke(0.33f * length, [this] { dealDmg(); });
}

void Tower::dealDmg() {
    Enemy* enemy = savedEnemy.get();
    if (enemy) {
        if (Random::range(0.0f, 100.0f) <= static_cast<float>(getCritChance(false))) {
            savedEnemyIsCrit = true;
            savedEnemyDmg = getCritDmg(false);
        } else {
            savedEnemyIsCrit = false;
            savedEnemyDmg = getDps(false, false, false) * getAttSpeed(false);
        }
        if (enemy->currHp - savedEnemyDmg <= 0) targetEnemy = nullptr;
    }
    if (enemy && enemy->currHp > 0) {
        Projectile* shot = nullptr;
        for (Projectile* p : subClass->projectilePool)
            if (!p->gameObject->activeSelf()) {
                shot = p;
                break;
            }
        if (shot) {
            shot->transform().setPosition(transform().position() + Vec3{0, 0.5f, 0});
            shot->fromTower = this;
            shot->targetEnemy = enemy;
            shot->dmgAmt = savedEnemyDmg;
            shot->isCrit = savedEnemyIsCrit;
            if (isCastingSpell && subClass->towerType == 2)
                for (const Bounce& b : kBouncingSpells)
                    if (b.towerID == subClass->towerID) {
                        shot->bouncesRemaining = b.bounces;
                        shot->bounceDmgRatio = b.ratio;
                    }
            shot->gameObject->setActive(true);
        }
    }
    savedEnemy = nullptr;
}

}  // namespace hr
