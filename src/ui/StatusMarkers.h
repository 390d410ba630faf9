#pragma once
// Small markers that follow an enemy while a status effect holds it: frost, bleed and freeze
// rings under it, stars over a stunned, confused or lightninged head, and the spinning coin of
// gold lust. Each hides itself on the first frame its condition fails.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Enemy;
class Visual;

// What every marker does: shown on an enemy, it follows it while the enemy lives and its effect
// holds, and otherwise lets go and hides, back in its pool.
class EnemyMarker : public Component {
public:
    Ref<Enemy> targetEnemy;  // set through attach

    // Combat takes a marker before it sets the effect's flag, so attaching only places the
    // marker; whether the effect still holds is asked from the next frame on.
    void attach(Enemy* enemy);

protected:
    // Follows the enemy when it lives and `effectHolds`, else hides; says whether it follows.
    bool followWhile(bool effectHolds);
    virtual void follow(const Enemy& e) = 0;

    // The shape of the enemy followed, found once when attached: it lives as long as the enemy,
    // and markers over the head size their place by it every frame.
    const Visual* targetLook = nullptr;
};

class StatusEffectFollower : public EnemyMarker {
public:
    int statusEffect = 1;  // 1 frost, 2 poison (unused), 3 bleed, 4 freeze

    void update() override;

private:
    void follow(const Enemy& e) override;
};

class StunEffectFollower : public EnemyMarker {
public:
    void update() override;

private:
    void follow(const Enemy& e) override;
};

class GoldLustMark : public EnemyMarker {
public:
    void update() override;

private:
    void follow(const Enemy& e) override;
};

}  // namespace hr
