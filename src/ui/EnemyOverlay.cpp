#include "ui/EnemyOverlay.h"

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/UtilityMethods.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "ui/OverlayPlacement.h"

namespace hr {

namespace {

// While an enemy with an unused heal-self skill is at 0 health, it is about to stand up again.
bool healPending(const Enemy& e) { return e.skillNum == 1 && !e.skillHasHealedYet; }

// How far up the screen a unit of height above an enemy puts its bar.
constexpr float kPixelsPerHeight = 6.0f;

// A companion has nothing to do while its enemy stands alive on the field and no screen shows
// it: it may sleep until the enemy falls or leaves (see Enemy::wakeOverlay).
bool nothingToDoFor(const Enemy& e) {
    return e.currHp > 0 && !e.isDestroyed() && !UtilityMethods::screenIsShown();
}

float barHeightAbove(const Enemy& e) {
    if (e.isBountyBoss) return 4.5f;
    if (e.isBoss || e.isMiniBoss || e.isEpicBoss) return 2.5f;
    return 1.5f;
}

}  // namespace

// ---- EnemyUiFollower ---------------------------------------------------------------------------

void EnemyUiFollower::attach(Enemy* enemy) {
    thisEnemy = enemy;
    waitToHideTimer = 0;
    gameObject->setActive(true);
    follow();
}

void EnemyUiFollower::follow() {
    if (!UtilityMethods::screenIsShown()) return;
    UtilityMethods::MoveUiElementToWorldPosition(transform(), thisEnemy->transform().position() + Vec3{0, 0.5f, 0});
}

void EnemyUiFollower::update() {
    if (!thisEnemy) {
        initObject();
        return;
    }
    if (thisEnemy->currHp <= 0 && !healPending(*thisEnemy)) {
        waitToHideTimer += scene().deltaTime();
        if (waitToHideTimer >= 0.75f) {
            initObject();
            return;
        }
    }
    follow();
    if (nothingToDoFor(*thisEnemy)) sleep();
}

void EnemyUiFollower::initObject() {
    thisEnemy = nullptr;
    waitToHideTimer = 0;
    gameObject->setActive(false);
}

// ---- EnemyHpBar --------------------------------------------------------------------------------

void EnemyHpBar::attach(Enemy* enemy) {
    thisEnemy = enemy;
    waitToHideTimer = 0;
    if (!slider_) slider_ = gameObject->getComponent<Visual>();
    show(lightArmor, enemy->armorType == 1);
    show(heavyArmor, enemy->armorType == 2);
    gameObject->setActive(true);
    update();
}

float EnemyHpBar::value() const {
    if (!thisEnemy || thisEnemy->maxHp <= 0) return 0.0f;
    return std::max(0.0f, static_cast<float>(thisEnemy->currHp / thisEnemy->maxHp));
}

void EnemyHpBar::follow() {
    // The camera looks straight down, where a height above the enemy would only push the bar
    // sideways, away from the middle of the screen. So the bar goes over the enemy's own screen
    // point, up the screen by its height above it, and clear of the top of its shape.
    UtilityMethods::MoveUiElementToWorldPosition(transform(), thisEnemy->transform().position());
    const float barHalfHeight = slider_ ? slider_->height * 0.5f : 0.0f;
    const float extraHeight = (barHeightAbove(*thisEnemy) - 1.5f) * kPixelsPerHeight;
    liftOnScreen(transform(), enemyScreenRadius(*thisEnemy) + 4.0f + barHalfHeight + extraHeight);
}

void EnemyHpBar::update() {
    if (!thisEnemy) {
        initObject();
        return;
    }
    if (thisEnemy->currHp <= 0 && !healPending(*thisEnemy)) {
        waitToHideTimer += scene().deltaTime();
        if (waitToHideTimer >= 0.5f) {
            initObject();
            return;
        }
    }
    // Pips, fill and place are only for the screen; without one the bar just keeps its timer.
    if (!UtilityMethods::screenIsShown()) {
        if (nothingToDoFor(*thisEnemy)) sleep();
        return;
    }
    const int hits = thisEnemy->armorHp;
    if (thisEnemy->armorType == 1) {
        show(lightArmor1, hits > 0);
        show(lightArmor2, hits > 1);
        show(lightArmor3, hits >= 3);
    } else if (thisEnemy->armorType == 2) {
        show(heavyArmor1, hits > 0);
        show(heavyArmor2, hits > 1);
        show(heavyArmor3, hits > 2);
        show(heavyArmor4, hits > 3);
        show(heavyArmor5, hits >= 5);
    }
    if (slider_) slider_->fill = value();
    follow();
}

void EnemyHpBar::initObject() {
    thisEnemy = nullptr;
    waitToHideTimer = 0;
    for (GameObject* o : {lightArmor, lightArmor1, lightArmor2, lightArmor3, heavyArmor, heavyArmor1, heavyArmor2,
                          heavyArmor3, heavyArmor4, heavyArmor5})
        show(o, false);
    gameObject->setActive(false);
}

// ---- EnemyShield -------------------------------------------------------------------------------

void EnemyShield::attach(Enemy* enemy) {
    thisEnemy = enemy;
    gameObject->setActive(true);
    update();
}

void EnemyShield::update() {
    if (!thisEnemy || thisEnemy->currHp <= 0) {
        initObject();
        return;
    }
    if (UtilityMethods::screenIsShown())
        transform().setPosition(thisEnemy->transform().position());
    else if (nothingToDoFor(*thisEnemy))
        sleep();
}

void EnemyShield::initObject() {
    thisEnemy = nullptr;
    gameObject->setActive(false);
}

// ---- EnemyOverlayWaker ------------------------------------------------------------------------

void EnemyOverlayWaker::update() {
    const bool shown = UtilityMethods::screenIsShown();
    if (shown && !screenWasShown_) {
        scene().forEach<EnemyUiFollower>([](EnemyUiFollower& f) { f.wake(); });
        scene().forEach<EnemyHpBar>([](EnemyHpBar& b) { b.wake(); });
        scene().forEach<EnemyShield>([](EnemyShield& shield) { shield.wake(); });
    }
    screenWasShown_ = shown;
}

}  // namespace hr
