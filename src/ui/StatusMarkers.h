#pragma once
// Small markers that follow an enemy while a status effect holds it: frost, bleed and freeze
// rings under it, stars over a stunned, confused or lightninged head, and the spinning coin of
// gold lust. Each hides itself on the first frame its condition fails.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Enemy;

class StatusEffectFollower : public Component {
public:
    Ref<Enemy> targetEnemy;
    int statusEffect = 1;  // 1 frost, 2 poison (unused), 3 bleed, 4 freeze

    void attach(Enemy* enemy);
    void update() override;
};

class StunEffectFollower : public Component {
public:
    Ref<Enemy> targetEnemy;

    void attach(Enemy* enemy);
    void update() override;
};

class GoldLustMark : public Component {
public:
    Ref<Enemy> targetEnemy;

    void attach(Enemy* enemy);
    void update() override;
};

}  // namespace hr
