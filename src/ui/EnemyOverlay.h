#pragma once
// The screen-space companions of an enemy: the follower that carries its damage texts and the
// focus arrow, its health bar with armour pips, and the visible shield. Each is taken from a
// pool when the enemy starts, follows it on screen, and hides itself when the enemy is gone.
//
// Without a screen there is nothing to follow while the enemy lives, so each companion sleeps
// (leaves the frame loop) until the enemy falls or leaves the field, which wakes it (see
// Enemy::wakeOverlay), or until a screen appears, which EnemyOverlayWaker sees to.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Enemy;
class GameObject;
class Visual;

class EnemyUiFollower : public Component {
public:
    Ref<Enemy> thisEnemy;

    void attach(Enemy* enemy);
    void update() override;
    void initObject();

private:
    void follow();
    float waitToHideTimer = 0;
};

class EnemyHpBar : public Component {
public:
    Ref<Enemy> thisEnemy;
    GameObject* lightArmor = nullptr;
    GameObject* lightArmor1 = nullptr;
    GameObject* lightArmor2 = nullptr;
    GameObject* lightArmor3 = nullptr;
    GameObject* heavyArmor = nullptr;
    GameObject* heavyArmor1 = nullptr;
    GameObject* heavyArmor2 = nullptr;
    GameObject* heavyArmor3 = nullptr;
    GameObject* heavyArmor4 = nullptr;
    GameObject* heavyArmor5 = nullptr;

    void attach(Enemy* enemy);
    void update() override;
    void initObject();
    // The bar's filled fraction: current over full health, never below 0.
    float value() const;

private:
    void follow();
    float waitToHideTimer = 0;
    Visual* slider_ = nullptr;
};

class EnemyShield : public Component {
public:
    Ref<Enemy> thisEnemy;

    void attach(Enemy* enemy);
    void update() override;
    void initObject();
};

// Wakes every sleeping enemy companion when a screen appears. It sits before the companions'
// pools in the frame loop, so that they follow from the very frame the screen is shown.
class EnemyOverlayWaker : public Component {
public:
    void update() override;

private:
    bool screenWasShown_ = true;  // nothing sleeps before a frame has gone without a screen
};

}  // namespace hr
