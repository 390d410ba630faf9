#include "ui/VisualFeedback.h"

#include "platform/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace {
// Adds the frame time; true once `limit` seconds have passed, and the object is then hidden.
bool hideWhenDue(Component& c, float& counter, float limit) {
    counter += c.scene().deltaTime();
    if (counter < limit) return false;
    counter = 0;
    c.gameObject->setActive(false);
    return true;
}

void playMain(Component& c) {
    if (auto* a = c.gameObject->getComponent<Animator>()) a->play("Main");
}
}  // namespace

void ParticlesPlayThenHide::update() { hideWhenDue(*this, spawnCounter, hideAfterTime); }
void HitParticles::update() { hideWhenDue(*this, spawnCounter, 1.0f); }
void UseSpell::update() { hideWhenDue(*this, spawnCounter, 2.0f); }

void PlayMainAnimThenHide::onEnable() {
    spawnTimer = 0;
    playMain(*this);
}
void PlayMainAnimThenHide::update() { hideWhenDue(*this, spawnTimer, hideTime); }

void BossIncomingText::onEnable() {
    spawnTimer = 0;
    playMain(*this);
}
void BossIncomingText::update() { hideWhenDue(*this, spawnTimer, 2.5f); }

void DamageText::onEnable() {
    spawnCounter = 0;
    playAnim = true;
}

void DamageText::update() {
    if (playAnim) {
        playAnim = false;
        static constexpr const char* kAnims[4] = {"Dmg Text Anim1", "Dmg Text Anim2", "Dmg Text Anim3",
                                                  "Dmg Text Anim4"};
        if (auto* a = gameObject->getComponent<Animator>()) a->play(kAnims[Random::range(0, 4)]);
    }
    spawnCounter += scene().deltaTime();
    if (spawnCounter < 0.5f) return;
    spawnCounter = 0;
    playAnim = true;
    gameObject->setParent(parentPoolObject, false);
    gameObject->transform.localPosition = Vec3::zero();
    gameObject->setActive(false);
}

}  // namespace hr
