#pragma once
// A hero of the roster: its saved record (level, tier, slot, kills) and its state in combat.

#include <span>
#include <string>

#include "platform/json/RecordFields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Animator;
class Enemy;
class TowerSubClass;

// X(type, name, value of a hero the player has just met)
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

    std::string saveData() const;
    // Overwrites the record from `text` (see GameManager::loadData), then links the hero's
    // definition and animator.
    bool loadData(std::string_view text);

    void awake() override;

private:
    void linkComponents();

    Ref<Enemy> savedEnemy;
    bool savedEnemyIsCrit = false;
    double savedEnemyDmg = 0;
    float attSpeedTimer = 0;
};

}  // namespace hr
