#pragma once
// The loot of a killed enemy: coins for an ordinary enemy or a horde orc, a chest for a
// mini-boss, boss, chest mimic or epic boss. After a short animation it pays out.

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class GameObject;

class GoldDrop : public Component {
public:
    int fromTowerType = 0;  // the killer's hero type, 0 for an active skill
    bool isMiniBoss = false;
    bool isBoss = false;
    bool isChestMimic = false;
    bool isEpicBoss = false;
    bool isOrcHorde = false;
    int goldLustMark = 1;
    int shieldType = 0;
    GameObject* coin1 = nullptr;
    GameObject* coin2 = nullptr;
    GameObject* coin3 = nullptr;

    static constexpr float collectAfter = 2.5f;

    void update() override;
    void initObject();
    bool isChest() const { return isMiniBoss || isBoss || isChestMimic || isEpicBoss; }

    // What one drop pays, worked out from the game state (draws its chance rolls).
    struct Payout {
        int gold = 0, blueprints = 0, gems = 0;
    };
    Payout calcPayout() const;
    // Pays `calcPayout()` into the game state.
    void payOut();
    // What this drop paid last, and how often it paid (a run's report tells the chests' payouts).
    Payout lastPayout;
    int payouts = 0;

private:
    void animateCoins(float frameTime);
    void collect();

    bool needNewHorizPos = true;
    Vec3 horizPos1, horizPos2, horizPos3;
    float horizSpeed = 2;
    bool reachedTop = false;
    float vertSpeed = 7;
    float spawnCounter = 0;
};

}  // namespace hr
