#pragma once
// One creature on the field: an ordinary wave enemy, a mini-boss, a boss, a chest mimic, a horde
// orc, a challenge monster, the epic boss or a bounty boss. It gets its health, speed, armour and
// skill when it starts, walks its path, runs its status timers, and at the end of the path either
// escapes or defeats the player.

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Animator;
class EnemyHpBar;
class EnemyShield;
class EnemyUiFollower;
class GameObject;
class Tower;
class Transform;

class Enemy : public Component {
public:
    // What every frame reads of every enemy, in its walk and in the heroes' search for a target,
    // comes first, beside the component's own flags: a frame then reads one or two cache lines of
    // an enemy instead of five or six. The rest follows in its usual order.
    double currHp = 0;
    int onPathNum = 1;
    float waitToMoveTimer = 0;
    int shieldType = 0;  // 0 none; 1, 2, 3 shield against melee, ranged, mage heroes
    int skillNum = 0;    // 0 none, 1 heal once, 2 evade, 3 extra speed, 4 spell immune, 5 teleport
    bool isInGameArea = false;
    bool isChallenge = false;
    bool isFrosted = false;
    bool isBleeding = false;
    bool isStunned = false;
    bool isLightninged = false;
    bool isConfused = false;
    bool isFrozen = false;

private:
    float useMoveSpeed = 0;
    int facingWaypoint = -1;  // the waypoint the enemy has finished turning toward

public:
    std::string enemyName;  // shown on the bounty and epic-boss screens
    int enemyType = 0;      // 0 plain, 1 slow and sturdy, 2 fast and frail
    double maxHp = 0;
    bool isMiniBoss = false;
    bool isBoss = false;
    bool isChestMimic = false;
    bool isEpicBoss = false;
    bool isOrcHorde = false;
    bool isBountyBoss = false;
    int challengePathNum = 0;
    Transform* uiFollower = nullptr;
    Ref<EnemyShield> shieldObject;
    int goldLustMark = 1;
    float stunnedTimer = 0;
    float lightningedSlowAmt = 0;
    float lightningedTimer = 0;
    float confusedTimer = 0;
    float frozenTimer = 0;
    int armorType = 0;  // 0 none, 1 light, 2 heavy
    int armorHp = 0;
    bool skillHasHealedYet = false;

    // Where an enemy waits, far outside the field, until its start delay runs out.
    static constexpr Vec3 parkingPosition{0, -1, 110};

    void start() override;  // the initialisation, once before the first frame
    void update() override;
    void onDestroy() override;

    float calcUseMoveSpeed() const;
    void makeGoIdle();
    // The player tapped this enemy: make it the heroes' focus target.
    void onMouseDown() override;
    // True when the pointer is over a screen element, so that a tap belongs to the screen.
    static bool IsPointerOverUIObject();

    // ---- Damage and kills ----
    // Every point of damage goes through here: evasion, immunity, armour, boss bonus, the melee
    // passive splash, the hit's visuals, and the kill with its reward and counters.
    void takeDamage(double _dmg, bool _isCrit, Tower* _fromTower, bool _initAttack, bool _fromSkill);
    // Every other live enemy within `_radius` not shielded against the hero's type takes `_dmg`.
    void dealSplashDmg(float _radius, double _dmg, Tower* _fromTower);
    // The same including this enemy, each as a skill hit.
    void dealSkillSplashDmg(float _radius, double _dmg, Tower* _fromTower);
    void spawnSkillParticles(const std::vector<GameObject*>& _thisPool);
    // The spell of `_fromTower` lands on this enemy.
    void useSpell(Tower* _fromTower);

    // ---- Status effects ----
    void applyStun(float _stunTime);
    void applyStunSplash(float _stunTime, float _radius);
    void applyFreeze(float _time);
    void applyFrost(float _slowAmt, float _time);
    void applyFrostSplash(float _radius, float _slowAmt, float _time);
    void applyBleed(float _slowAmt, double _dmgAmt, Tower* _fromTower, float _time);
    void applyConfuse(float _time);
    void applyLightning(float _radius, double _dmg, Tower* _fromTower, float _time, float _slowAmt);
    void applyGoldLust(int _goldAmt);
    void applyGoldLustSplash(int _goldAmt, float _radius);
    static void showSpellImmuneText(Enemy* thisEnemy);
    bool isBossKind() const { return isMiniBoss || isBoss || isEpicBoss || isBountyBoss; }
    // Shielded against heroes of `heroType` (0, no hero, is never blocked).
    bool shieldedAgainst(int heroType) const { return heroType != 0 && shieldType == heroType; }

    // The path this enemy walks: its challenge path, or the current map's.
    const std::vector<Vec3>& path() const;
    float getBaseMoveSpeed() const { return baseMoveSpeed; }
    float getUseMoveSpeed() const { return useMoveSpeed; }
    // Puts the enemy at `position` in one jump. Every move of an enemy but its walk goes through
    // here, so that heroes that found nobody in reach look again (EnemyManager::enemyPlaced).
    void placeAt(Vec3 position);
    float getSkillTeleportTimer() const { return skillTeleportTimer; }
    void setSkillTeleportTimer(float seconds) { skillTeleportTimer = seconds; }

private:
    void initialise();
    void takeBarsAndFollower();
    // The health bar, follower and shield sleep while this enemy lives and no screen shows them;
    // whatever ends its life or takes it off the field wakes them, so that they hide on time.
    void wakeOverlay();
    void teleportForward();
    bool hasTimedStatus() const {
        return isFrosted | isBleeding | isStunned | isLightninged | isConfused | isFrozen;
    }
    // Counts down the status effects; false when the enemy does not walk this frame (a bleed
    // killed it, or it is stunned or frozen).
    bool runStatusTimers(float dt);
    // Every change of the walking speed goes through here, for EnemyManager::fastestWalk.
    void setUseMoveSpeed(float speed);
    void reachedEndOfPath();
    void defeatPlayer();
    void takeBleedTick();
    void die(Tower* fromTower, bool fromSkill);
    void dropReward(Tower* fromTower, bool fromSkill);
    void showDamageText(const std::string& text, int fontSize, const Color& color);
    // The enemies an area effect around this one reaches: alive, in the game area, within
    // `radius`, this one included, in the order area effects visit them (last spawned first).
    std::vector<Enemy*> enemiesAround(float radius) const;

    float baseMoveSpeed = 0;
    Animator* animator = nullptr;
    float frostedSlowAmt = 0;
    float frostedTimer = 0;
    double bleedingDmgAmt = 0;
    float bleedingDmgTimer = 0;
    Ref<Tower> bleedingDmgTower;
    float bleedingSlowAmt = 0;
    float bleedingTimer = 0;
    float skillTeleportTimer = 0;
    Ref<EnemyHpBar> hpBar;
    Ref<EnemyUiFollower> follower;
};

}  // namespace hr
