#pragma once
// Self-managing effects that combat switches on and forgets: each hides (and resets) itself on a
// real-time timer once shown.

#include <string>

#include "platform/scene/Component.h"

namespace hr {

class Animator;
class GameObject;
class Visual;

// A particle effect that plays when shown and hides after `hideAfterTime` seconds.
class ParticlesPlayThenHide : public Component {
public:
    float hideAfterTime = 1.0f;
    void onEnable() override { spawnCounter = 0; }
    void update() override;

private:
    float spawnCounter = 0;
};

// The hit and critical-hit particles: hide one second after being shown.
class HitParticles : public Component {
public:
    void onEnable() override { spawnCounter = 0; }
    void update() override;

private:
    float spawnCounter = 0;
};

// A panel that plays its "Main" animation when shown and hides after `hideTime` seconds.
class PlayMainAnimThenHide : public Component {
public:
    float hideTime = 2.0f;
    void onEnable() override;
    void update() override;

private:
    float spawnTimer = 0;
};

// The mini-boss and boss warning banners: play "Main", hide after 2.5 s.
class BossIncomingText : public Component {
public:
    void onEnable() override;
    void update() override;

private:
    float spawnTimer = 0;
};

// The spark under a hero arming its spell: hides after 2 s.
class UseSpell : public Component {
public:
    void onEnable() override { spawnCounter = 0; }
    void update() override;

private:
    float spawnCounter = 0;
};

// A floating damage number: plays one of four rise animations, then after 0.5 s goes back under
// its pool's container and hides. On screen the animation is a rise away from the enemy, each
// of the four drifting its own way, fading out at the end.
class DamageText : public Component {
public:
    GameObject* parentPoolObject = nullptr;
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void showRise();

    Visual* visual_ = nullptr;
    Animator* animator_ = nullptr;
    bool playAnim = true;
    float spawnCounter = 0;
    int anim_ = 0;
    float shownAlpha_ = 1;
};

}  // namespace hr
