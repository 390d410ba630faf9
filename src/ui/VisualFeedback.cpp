/*
 * Runs the timers that take shown effects off the screen again. Every update adds the frame time
 * to a counter that onEnable zeroes, so an effect shown again gets its full time. The damage
 * number runs its own timer, since it must also restore its label's alpha and go back under its
 * pool's parent before it hides.
 */
#include "ui/VisualFeedback.h"

#include <algorithm>

#include "combat/UtilityMethods.h"
#include "platform/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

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

void DamageText::awake() {
    visual_ = gameObject->getComponent<Visual>();
    animator_ = gameObject->getComponent<Animator>();
}

void DamageText::update() {
    if (playAnim) {
        playAnim = false;
        static constexpr const char* kAnims[4] = {"Dmg Text Anim1", "Dmg Text Anim2", "Dmg Text Anim3",
                                                  "Dmg Text Anim4"};
        if (animator_) {
            // The index must stay within 0 to 3, as showRise also looks up kRise and kDrift with
            // it; without an animator it keeps its initial 0.
            anim_ = Random::range(0, 4);
            animator_->play(kAnims[anim_]);
        }
        // Read before showRise fades the label, and written back at the end; otherwise the next
        // showing would start from the faded value.
        if (visual_) shownAlpha_ = visual_->labelColor.a;
    }
    spawnCounter += scene().deltaTime();
    if (spawnCounter < 0.5f) {
        if (UtilityMethods::screenIsShown()) showRise();  // the end of its life puts it back as it was
        return;
    }
    spawnCounter = 0;
    playAnim = true;
    if (visual_) visual_->labelColor.a = shownAlpha_;
    gameObject->setParent(parentPoolObject, false);
    gameObject->transform.localPosition = Vec3::zero();
    gameObject->setActive(false);
}

void DamageText::showRise() {
    // Canvas pixels over the 0.5 s: up (y runs down) with an easing out, sideways by the anim.
    static constexpr float kRise[4] = {38, 34, 34, 46};
    static constexpr float kDrift[4] = {0, -18, 18, 0};
    const float t = spawnCounter / 0.5f;
    const float eased = 1 - (1 - t) * (1 - t);
    // Halfway, at 0.25 s, t is 0.5 and eased 0.75, so anim 1 stands at x -13.5, y -37.5.
    transform().localPosition = {kDrift[anim_] * eased, -12 - kRise[anim_] * eased, 0};
    // Full alpha until 0.3 s, then linear: t = 0.8 gives half. Scaling shownAlpha_, not the
    // current alpha, keeps the fade from compounding.
    if (visual_) visual_->labelColor.a = shownAlpha_ * (t < 0.6f ? 1.0f : std::max(0.0f, (1 - t) / 0.4f));
}

}  // namespace hr
