/*
 * Sets up one enemy and walks it along a list of waypoints. initialise fixes health, speed, armour
 * and skill from the wave number and the enemy's kind, then attaches the overlay objects. Each
 * frame update counts down the entry wait, the teleport skill and the status effects, in that
 * order, and then steps towards waypoint onPathNum. Past the last waypoint the enemy either leaves
 * the field or defeats the player. An enemy with no health left is no longer updated, and speed
 * changes go through setUseMoveSpeed so that EnemyManager hears of them.
 */
#include "combat/Enemy.h"

#include <algorithm>
#include <cmath>

#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/UtilityMethods.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/Input.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiElement.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/EnemyOverlay.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Walking speed by the wave's place in its block of ten (wave mod 10 = 1, 2, ..., 9, 0).
constexpr float kSpeedByPlace[10] = {2.7f, 2.25f, 2.3f, 2.35f, 2.4f, 2.45f, 2.5f, 2.55f, 2.6f, 2.65f};
// An enemy this close to a waypoint already heads for the next one, so it need not touch the point
// itself.
constexpr float kArrivalDistance = 0.25f;
// Floor for stacked slows: they cannot bring an enemy to a halt, which is left to stun and freeze.
constexpr float kMinMoveSpeed = 0.33f;


// A pooled effect shown at a world position.
void showPooledAt(const std::vector<GameObject*>& pool, Vec3 position) {
    // With no object to be had from the pool, the effect is simply skipped.
    if (GameObject* o = UIManager::getPoolObject(pool)) {
        o->transform.setPosition(position);
        o->setActive(true);
    }
}

}  // namespace

// Returns a reference to the manager's own list, not a copy. Any challengePathNum other than 0 or
// 1 takes the third challenge path.
const std::vector<Vec3>& Enemy::path() const {
    const EnemyManager& m = *EnemyManager::Instance;
    if (!isChallenge) return m.listUsePath;
    switch (challengePathNum) {
        case 0: return m.listChallengePath1;
        case 1: return m.listChallengePath2;
        default: return m.listChallengePath3;
    }
}

void Enemy::start() { initialise(); }

// The order matters: factors for the enemy's kind, the first run and enemyType are multiplied in
// first, health is rounded after them, and the epic and bounty bosses then replace the result with
// stored values.
void Enemy::initialise() {
    const GameManager& g = *GameManager::Instance;
    const EnemyManager& manager = *EnemyManager::Instance;
    const int w = g.onWaveNum;

    if (manager.enemiesParent && gameObject->parent() != manager.enemiesParent)
        gameObject->setParent(manager.enemiesParent, true);
    animator = gameObject->getComponent<Animator>();

    if (isChallenge) {
        baseMoveSpeed = 3.0f;
        currHp = manager.challengeEnemyHp;
    } else {
        baseMoveSpeed = kSpeedByPlace[w % 10];
        currHp = g.baseEnemyHp;
        if (isMiniBoss) {
            currHp *= w <= 10 ? 4 : 8;
            baseMoveSpeed = 2.25f;
        } else if (isBoss) {
            // On a first run with a base health of 100, the boss of wave 10 gets 100 * 8 = 800,
            // halved below to 400, and its speed drops from 2.25 to 1.6875, before any enemyType
            // factor.
            currHp *= w <= 10 ? 8 : 15;
            baseMoveSpeed = 2.25f;
        } else if (isEpicBoss) {
            baseMoveSpeed = 1.75f;
        } else if (isChestMimic) {
            currHp *= w == 3 ? 3 : 4;
            baseMoveSpeed = w == 3 ? 3.5f : 4.0f;
        } else if (isOrcHorde) {
            currHp *= 0.7f;
            baseMoveSpeed = 3.25f;
        } else if (isBountyBoss) {
            baseMoveSpeed = 2.0f;
        }
        // The first run is gentler on its first ten waves.
        if (g.statPrestiges <= 0) {
            if (w >= 1 && w <= 9) {
                currHp *= 0.7f;
                baseMoveSpeed *= 0.9f;
            } else if (w == 10) {
                currHp *= 0.5;
                baseMoveSpeed *= 0.75f;
            }
        }
    }

    // Type 2 trades health for speed and type 1 the reverse. Challenge enemies get these factors
    // too, as this stands outside the branch above.
    if (enemyType == 2) {
        baseMoveSpeed *= 1.25f;
        currHp *= 0.75;
    } else if (enemyType == 1) {
        baseMoveSpeed *= 0.75f;
        currHp *= 1.25;
    }
    if (g.settingsSpeedyWaves) baseMoveSpeed *= 1.75f;

    if (!isChallenge && !isEpicBoss && !isOrcHorde && !isBountyBoss) {
        // Armour and skill are rolled separately, so an enemy can have both, one or neither. Waves
        // 601 to 2500 use the milder branch below, and earlier waves roll nothing.
        if (w > 2500) {
            baseMoveSpeed *= 1.1f;
            int r = Random::range(0, 100);
            // One roll decides between the armour types: 0 to 9 gives type 2, 10 to 34 gives type
            // 1, and anything higher leaves the armour as it was.
            if (r < 10) {
                armorType = 2;
                armorHp = 5;
            } else if (r <= 34) {
                armorType = 1;
                armorHp = 3;
            }
            if (Random::range(0, 100) <= 32) {
                skillNum = Random::range(1, 6);
                // Only the first jump uses this delay; teleportForward draws a longer one for each
                // jump after it.
                if (skillNum == 5) skillTeleportTimer = Random::range(2.0f, 10.0f);
                if (skillNum == 3) baseMoveSpeed *= 1.25f;
            }
        } else if (w >= 601) {
            baseMoveSpeed *= 1.05f;
            if (Random::range(0, 100) <= 14) {
                armorType = 1;
                armorHp = 3;
            }
            if (Random::range(0, 100) <= 24) {
                skillNum = Random::range(1, 5);
                if (skillNum == 3) baseMoveSpeed *= 1.15f;
            }
        }
    }
    // Comes after the last speed factor, since useMoveSpeed is what update walks with.
    setUseMoveSpeed(baseMoveSpeed);

    currHp *= singleFactor(1.0f, -0.02f, g.auraLvl2);
    currHp *= singleFactor(1.0f, -0.02f, g.artLvl5);
    currHp = roundHalfEven(currHp);
    // Copied after rounding, so that an ordinary enemy starts at exactly full health.
    maxHp = currHp;

    if (isEpicBoss) {
        // Health comes from GameManager instead of the wave's figures, so this boss can enter with
        // less than its maximum.
        currHp = g.epicBossHp;
        maxHp = g.calcEpicBossMaxHp();
    }
    if (isBountyBoss) {
        currHp = g.bountyCurrHp;
        maxHp = g.bountyMaxHp;
        // Bounty bosses are kept out of the random skill roll above, so the skill comes from the
        // bounty table alone.
        skillNum = g.getBountySkill();
        skillTeleportTimer = Random::range(5.0f, 12.0f);
    }

    // Health, speed and skill are final by now, so whatever attaches to this enemy finds finished
    // values.
    takeBarsAndFollower();
    goldLustMark = 1;
}

// Does nothing without a UIManager. An empty pool or a missing component leaves the matching
// pointer unset, which is why wakeOverlay tests each one. Bosses and chest mimics use single
// shared bars, the others take one from a pool.
void Enemy::takeBarsAndFollower() {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;

    GameObject* bar = nullptr;
    if (isMiniBoss || isBoss || isChestMimic)
        bar = ui->enemyHpBarBoss;
    else if (isEpicBoss)
        bar = ui->enemyHpBarEpicBoss;
    else if (isBountyBoss)
        bar = ui->enemyHpBarBountyBoss;
    else if (isOrcHorde)
        bar = UIManager::getPoolObject(ui->orcHordeHpBarPool);
    else
        bar = UIManager::getPoolObject(ui->enemyHpBarPool);
    if (bar)
        if (auto* barOfThis = bar->getComponent<EnemyHpBar>()) {
            barOfThis->attach(this);
            hpBar = barOfThis;
        }

    const std::vector<GameObject*>* shieldPool = shieldType == 1   ? &ui->enemyMeleeShieldPool
                                                 : shieldType == 2 ? &ui->enemyRangeShieldPool
                                                 : shieldType == 3 ? &ui->enemyMageShieldPool
                                                                   : nullptr;
    if (shieldPool)
        if (GameObject* s = UIManager::getPoolObject(*shieldPool))
            if (auto* shield = s->getComponent<EnemyShield>()) {
                shield->attach(this);
                shieldObject = shield;
            }

    if (GameObject* f = UIManager::getPoolObject(ui->enemyUiFollowerPool))
        if (auto* followerOfThis = f->getComponent<EnemyUiFollower>()) {
            followerOfThis->attach(this);
            uiFollower = &f->transform;
            follower = followerOfThis;
        }
}

void Enemy::wakeOverlay() {
    if (hpBar) hpBar->wake();
    if (follower) follower->wake();
    if (shieldObject) shieldObject->wake();
}

void Enemy::onDestroy() { wakeOverlay(); }

// For jumps, such as entering the field or teleporting: it also tells EnemyManager, which the
// ordinary step in update does not.
void Enemy::placeAt(Vec3 position) {
    transform().setPosition(position);
    EnemyManager::enemyPlaced();
}

void Enemy::setUseMoveSpeed(float speed) {
    useMoveSpeed = speed;
    if (EnemyManager::Instance) EnemyManager::Instance->enemyWalksAt(speed);
}

// Works from baseMoveSpeed each time, so an ended slow drops out once its flag is cleared. Slows
// multiply: a base of 2.0 under three slows of 0.5 gives 0.25, which the floor raises to 0.33.
float Enemy::calcUseMoveSpeed() const {
    float speed = baseMoveSpeed;
    if (isFrosted) speed *= 1.0f - frostedSlowAmt;
    if (isBleeding) speed *= 1.0f - bleedingSlowAmt;
    if (isLightninged) speed *= 1.0f - lightningedSlowAmt;
    return std::max(speed, kMinMoveSpeed);
}

void Enemy::makeGoIdle() {
    if (animator) animator->play("Idle");
}

// Returns false when the enemy must not walk this frame: it has bled to death, or it is stunned or
// frozen.
bool Enemy::runStatusTimers(float dt) {
    if (isFrosted) {
        frostedTimer -= dt;
        if (frostedTimer <= 0) {
            // Cleared before the speed is worked out, because calcUseMoveSpeed reads the flag.
            isFrosted = false;
            setUseMoveSpeed(calcUseMoveSpeed());
        }
    }
    if (isBleeding) {
        bleedingDmgTimer += dt;
        if (bleedingDmgTimer >= 1.0f) {
            // Reset to zero rather than reduced by one, so the overshoot is dropped: steps of 0.4
            // tick at 1.2 seconds, then at 2.4. The tick is tested before the expiry, so one due
            // in the effect's last frame still lands.
            bleedingDmgTimer = 0;
            takeBleedTick();
        }
        bleedingTimer -= dt;
        if (bleedingTimer <= 0) {
            isBleeding = false;
            setUseMoveSpeed(calcUseMoveSpeed());
        }
    }
    // The bleed tick above may have killed the enemy; stopping here keeps it from starting to run
    // again.
    if (currHp <= 0) return false;
    if (isStunned) {
        stunnedTimer -= dt;
        if (stunnedTimer <= 0) {
            isStunned = false;
            if (animator) animator->play("Run");
        }
    }
    if (isLightninged) {
        lightningedTimer -= dt;
        if (lightningedTimer <= 0) {
            isLightninged = false;
            setUseMoveSpeed(calcUseMoveSpeed());
        }
    }
    if (isConfused) {
        confusedTimer -= dt;
        if (confusedTimer <= 0) {
            isConfused = false;
            onPathNum += 1;  // turn forward again
        }
    }
    if (isFrozen) {
        frozenTimer -= dt;
        if (frozenTimer <= 0) {
            isFrozen = false;
            if (animator) animator->play("Run");
        }
    }
    // Stun and freeze can overlap. When one ends it starts "Run", and this puts the enemy back to
    // "Idle" while the other still holds.
    if (isStunned || isFrozen) {
        if (animator && !animator->isPlaying("Idle")) animator->play("Idle");
        return false;
    }
    return true;
}

void Enemy::update() {
    const UIManager* ui = UIManager::Instance;
    if (ui && (ui->gameIsPaused || (ui->defeatPanel && ui->defeatPanel->activeSelf()))) return;
    if (currHp <= 0) return;

    // Scaled by the game speed setting, so walking, waiting and every effect timer speed up
    // together.
    const float dt = scene().deltaTime() * GameManager::Instance->settings2xSpeed;
    const std::vector<Vec3>& route = path();

    // A waiting enemy is not yet on the field. When the time is up it is put on the first waypoint
    // and carries on in the same frame.
    if (waitToMoveTimer > 0) {
        waitToMoveTimer -= dt;
        if (waitToMoveTimer > 0) return;
        placeAt(route.front());
        isInGameArea = true;
        if (animator) animator->play("Run");
    }

    // Runs before the status effects, so the countdown goes on during a stun or freeze. Confusion
    // only holds back the jump: the timer keeps falling below zero, and the jump follows on the
    // next update after the confusion ends.
    if (skillNum == 5) {
        skillTeleportTimer -= dt;
        if (skillTeleportTimer <= 0 && !isConfused) teleportForward();
    }

    // Most enemies are under no effect most of the time: one test instead of six.
    if (hasTimedStatus() && !runStatusTimers(dt)) return;

    // With five waypoints, indices 0 to 4, this holds once onPathNum is 5. The return is needed
    // because the index is past the list and the enemy may have been destroyed.
    if (onPathNum >= static_cast<int>(route.size())) {
        reachedEndOfPath();
        return;
    }
    Vec3 target = route[static_cast<size_t>(onPathNum)];
    Transform& body = transform();
    body.setPosition(Vec3::moveTowards(body.position(), target, dt * useMoveSpeed));
    // The distance below 0.25, told by its square: the square root is correctly rounded and 0.25
    // is a power of two, so both tests agree for every float. Tested right after the step, where
    // the new position is still at hand rather than read back from memory.
    const bool arrived = (body.position() - target).sqrMagnitude() < kArrivalDistance * kArrivalDistance;
    // Walking straight at a waypoint it already faces, an enemy keeps facing it: the turn only
    // needs working out until it has come round (and again for every new waypoint). Facing is for
    // the eye alone (nothing the game decides reads it), so without a screen it waits for one.
    if (facingWaypoint != onPathNum && UtilityMethods::screenIsShown()) {
        Quaternion turned = UtilityMethods::SmoothlyLook(body, target);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared.
        if (std::fabs(Quaternion::dot(turned, body.localRotation)) > 0.9999999f) facingWaypoint = onPathNum;
        body.localRotation = turned;
    }
    if (arrived) {
        // A confused enemy walks the route backwards. At waypoint 1 the confusion ends early and
        // the index stays at 1, so the next arrival test moves it on to 2. Clearing the flag also
        // keeps runStatusTimers from adding its own step forward.
        if (isConfused) {
            if (onPathNum == 1) {
                isConfused = false;
                confusedTimer = 0;
            } else {
                onPathNum -= 1;
            }
        } else {
            onPathNum += 1;
        }
    }
}

void Enemy::teleportForward() {
    const auto& usePath = EnemyManager::Instance->listUsePath;
    // The jump goes to the waypoint already being walked to, and onPathNum stays as it is until
    // update finds the enemy arrived. With five waypoints, index 3 can still jump but index 4
    // cannot, so a jump never lands on the last one.
    if (onPathNum < static_cast<int>(usePath.size()) - 1) {
        const auto& route = path();
        Vec3 destination = route[static_cast<size_t>(onPathNum)];
        if (UIManager* ui = UIManager::Instance) {
            // Shown before placeAt, while the body still stands where it leaves from.
            showPooledAt(ui->enemySkillTelePool, transform().position() + Vec3{0, 0.5f, 0});
            showPooledAt(ui->enemySkillTelePool, destination + Vec3{0, 1.5f, 0});
        }
        placeAt(destination);
    }
    // Drawn again even when no jump was possible, otherwise the expired timer would call this
    // every frame.
    skillTeleportTimer = isBountyBoss ? Random::range(18.0f, 30.0f) : Random::range(12.0f, 20.0f);
}

void Enemy::reachedEndOfPath() {
    GameManager& g = *GameManager::Instance;
    if (isBountyBoss) g.bountyIsSpawned = false;

    // These kinds leave without defeating the player, and the wave can still be completed.
    if (isChestMimic || isEpicBoss || isOrcHorde || isBountyBoss) {
        if (UIManager* ui = UIManager::Instance; ui && ui->particlesTeleportEnemyAwayEnd) {
            ui->particlesTeleportEnemyAwayEnd->transform.setPosition(transform().position() + Vec3{0, 0.5f, 0});
            ui->particlesTeleportEnemyAwayEnd->setActive(true);
        }
        EnemyManager& manager = *EnemyManager::Instance;
        // Must come before the test for an empty list, or the last enemy of a wave would still be
        // counted and the wave would not complete.
        manager.removeFromPlay(this);
        currHp = 0;  // gone from the field: nothing may count it alive this frame
        scene().destroy(gameObject);
        if (manager.listCurrEnemies.empty()) g.completedWave();
        return;
    }
    defeatPlayer();
}

// Closes the mode panels and stops all enemies in the list, then picks the outcome: the end of the
// challenge map, the regular defeat panel, or the one for new players.
void Enemy::defeatPlayer() {
    GameManager& g = *GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (ui)
        for (GameObject* panel : {ui->challengeMapPanel, ui->epicBossPanel, ui->orcHordePanel, ui->tournNaPanel,
                                  ui->bossRushPanel, ui->bountyPanel})
            show(panel, false);
    for (Enemy* e : EnemyManager::Instance->listCurrEnemies) e->makeGoIdle();
    if (SoundManager::Instance) SoundManager::Instance->playEvilLaugh();

    // Inside the challenge map a monster through ends the mode, never the regular run; a second
    // one through before the result panel pauses the field changes nothing.
    if (ui && (ui->isPlayingChallengeMap || shown(ui->challengeMapDefeatPanel) || ui->isEndingChallengeMap)) {
        ui->endChallengeMap();
        return;
    }
    g.bountyIsSpawned = false;
    // The new player's panel is for waves up to 10 without a prestige; wave 11, or wave 5 after
    // one prestige, gets the regular panel.
    if (g.onWaveNum > 10 || g.statPrestiges != 0) {
        if (ui) show(ui->defeatPanel, true);
        SendMsgAndroidUtil::ClickOpenUIBtn("defeatPanel", true);
    } else if (ui) {
        ui->defeatNewPlayerWaveText = formatNumber(g.onWaveNum, NumberForm::N0);
        show(ui->defeatNewPlayerPanel, true);
    }
}

bool Enemy::IsPointerOverUIObject() { return Input::isPointerOverUi(); }

void Enemy::onMouseDown() {
    if (IsPointerOverUIObject() || !TowerManager::Instance) return;
    // Set before the arrow's checks, so the enemy becomes the focus even when no arrow can be
    // shown.
    TowerManager::Instance->focusEnemy = this;
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->enemyFocusArrow || !uiFollower) return;
    bool big = isBoss || isMiniBoss || isEpicBoss || isBountyBoss;
    // There is a single arrow, so moving it under this follower takes it away from the enemy
    // focused before.
    ui->enemyFocusArrow->setParent(&uiFollower->gameObject(), false);
    // Canvas y grows downward, so "above the follower" is a negative offset.
    ui->enemyFocusArrow->transform.localPosition = {0, big ? -55.0f : -45.0f, 0};
    ui->enemyFocusArrow->setActive(true);
}

}  // namespace hr
