#pragma once
// One hero hit in flight: it carries the damage, the critical flag and possibly the hero's spell
// and bounces from the hero to its target.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Enemy;
class Tower;

class Projectile : public Component {
public:
    Ref<Tower> fromTower;
    Ref<Enemy> targetEnemy;
    double dmgAmt = 0;
    bool isCrit = false;
    int bouncesRemaining = 0;
    float bounceDmgRatio = 0;
    Ref<Enemy> bounceEnemy1, bounceEnemy2, bounceEnemy3;

    void update() override;
    // Clears every field and hides the projectile, returning it to its hero's pool.
    void initProjectile();

    static constexpr float bounceRadius = 4.0f;

private:
    void impact();
    Enemy* findBounceTarget() const;

    double bounceDmg = 0;
    float spawnTimer = 0;
};

}  // namespace hr
