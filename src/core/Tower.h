#pragma once
// A hero of the roster: its saved record (level, tier, slot, kills) and its state in combat.

#include <cstdint>
#include <span>
#include <string>

#include "platform/Math.h"
#include "platform/json/RecordFields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Animator;
class Enemy;
class TowerSubClass;

// X(type, name, value of a hero the player has just met). A hero on no slot (onPlaceNum and
// onPlaceNumChallenge 0) sleeps out of the frame loop: what puts it on a slot wakes it.
#define HR_TOWER_FIELDS(X)            \
    X(int, onPlaceNum, 0)             \
    X(bool, isUnlocked, false)        \
    X(int, attPriority, 0)            \
    X(int, level, 1)                  \
    X(int, levelCost, 5)              \
    X(double, baseDps, 8.0)           \
    X(int, tierLevel, 1)              \
    X(int, currTierAmt, 0)            \
    X(int, lastTierAmt, 0)            \
    X(int, nextTierAmt, 5)            \
    X(int, nextLevelMilestone, 25)    \
    X(float, milestonesBonus, 1.0f)   \
    X(int, statKills, 0)

class Tower : public Component {
public:
#define HR_DECLARE_FIELD(type, name, initial) type name = initial;
    HR_TOWER_FIELDS(HR_DECLARE_FIELD)
#undef HR_DECLARE_FIELD

    // ---- Runtime ----
    int onPlaceNumChallenge = 0;
    float spellActiveTimer = 0;
    float spellCooldownTimer = 0;
    bool isCastingSpell = false;
    Ref<Enemy> targetEnemy;
    TowerSubClass* subClass = nullptr;
    Animator* animator = nullptr;

    static std::span<const RecordField<Tower>> persistentFields();

    // ---- The hero's figures (the only source of them; every screen calls these) ----
    // `bypassSkills` leaves out the temporary boosts, for the permanent value.
    float getAttSpeed(bool bypassSkills) const;  // seconds between attacks
    float getRange(bool bypassSkills) const;
    double getDps(bool bypassSkills, bool nextLevel, bool nextMilestone) const;
    double getDmg(bool bypassSkills) const;  // one ordinary hit
    int getCritChance(bool bypassSkills) const;
    double getCritDmg(bool bypassSkills) const;
    float getSpellCooldownTime(bool bypassSkills) const;
    float getExoticCooldownTime() const;
    // The cooldown a hero starts with when placed or loaded: its exotic or its spell cooldown.
    float getFullCooldown() const;
    // Placed on the map being played (the challenge map's slots while it loads or runs).
    bool isOnPlayedMap() const;

    std::string saveData() const;
    // Overwrites the record from `text` (see GameManager::loadData), links the hero's definition
    // and animator, puts the hero on its saved slot of the current map, and starts its spell
    // cooldown full.
    bool loadData(std::string_view text);

    void awake() override;

    // ---- Combat ----
    void update() override;
    Enemy* getTargetEnemy() const;
    void attackEnemy();
    // The hit prepared by attackEnemy, a fraction of the attack animation later.
    void dealDmg();

private:
    // getTargetEnemy with the hero's range already worked out; `nearestSqr`, if given, receives
    // the smallest squared distance to any enemy of the live list, whether it may be chosen or not.
    Enemy* getTargetEnemy(float range, float* nearestSqr) const;
    // getTargetEnemy for the frame step, which skips the scan while it is sure to find nobody:
    // `frameTime` is the frame's game time, the one the enemies walk by.
    Enemy* findTargetEnemy(float range, float frameTime);
    void linkComponents();
    void placeOnSavedSlot();

    // The record as last saved: most heroes are unchanged from one save to the next.
    mutable WrittenRecord written_;
    Ref<Enemy> savedEnemy;
    bool savedEnemyIsCrit = false;
    double savedEnemyDmg = 0;
    float attSpeedTimer = 0;

    // The last scan found every enemy farther than the range by `spare` world units (see
    // EnemyManager::placementEra): while the enemies cannot have walked that far since, and the
    // hero, its range and the era are the same, a scan would come back empty again. It holds
    // from frame to frame only: a frame in which the hero did not look ends it.
    struct NobodyInReach {
        bool known = false;
        int64_t frame = 0;  // of the last look
        uint64_t era = 0;
        Vec3 here;
        float range = 0;
        float spare = 0;
        float lastFrameTime = 0;
    };
    NobodyInReach nobodyInReach;
};

}  // namespace hr
