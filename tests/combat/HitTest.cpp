// From a hero's choice of target to the damage an enemy takes: targeting, projectiles, bounces,
// splash, armour, evasion, immunity, healing and kills.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Projectile.h"
#include "platform/scene/Visual.h"
#include "support/GameFixture.h"
#include "support/RecordingAudio.h"

namespace hr {
namespace {

class HitTest : public GameFixture {
protected:
    // A hero at slot 1 that holds its fire (tests fire for it), and enemies around it, held in
    // place so that only the hits change.
    Tower& heroAtSlot(int towerID) {
        Tower& h = place(towerID, 1);
        h.spellCooldownTimer = 1e6f;
        h.attPriority = 3;
        return h;
    }
    bool damageTextShown(const std::string& text) {
        for (GameObject* t : ui().dmgTextPool)
            if (t->activeSelf() && t->getComponent<Visual>()->label == text) return true;
        return false;
    }
    Enemy& heldEnemy(Vec3 offsetFromHero, double hp) {
        Vec3 at = towers().listTowerPlacements[0]->transform().position() + offsetFromHero;
        Enemy& e = enemyAtPosition(at, hp);
        e.applyFreeze(1e6f);
        return e;
    }
    std::vector<std::string> sounds() const { return audio.effectNames(); }
    RecordingAudio audio;
};

TEST_F(HitTest, TargetChoiceTiesGoToTheEarlierEnemy) {
    Enemy& first = heldEnemy({1, 0, 0}, 500);
    Enemy& second = heldEnemy({-1, 0, 0}, 500);
    Tower& h = heroAtSlot(111);
    h.attPriority = 1;
    EXPECT_EQ(h.getTargetEnemy(), &first);
    h.attPriority = 2;
    EXPECT_EQ(h.getTargetEnemy(), &first);
    second.currHp = 100;
    EXPECT_EQ(h.getTargetEnemy(), &second);
    h.attPriority = 3;
    EXPECT_EQ(h.getTargetEnemy(), nullptr);
}

TEST_F(HitTest, AShieldHidesAnEnemyUnlessThePlayerFocusesIt) {
    Tower& h = heroAtSlot(111);  // melee
    h.attPriority = 0;
    Enemy& shielded = heldEnemy({1, 0, 0}, 500);
    shielded.shieldType = 1;
    EXPECT_EQ(h.getTargetEnemy(), nullptr);
    towers().focusEnemy = &shielded;
    run(1.5f);
    EXPECT_EQ(h.targetEnemy.get(), nullptr);  // nothing else to shoot: the focus needs a target first
    Enemy& other = heldEnemy({0, 0, 1}, 1e9);
    run(2.5f);
    EXPECT_LT(shielded.currHp, 500);  // the tap overrides the shield and the projectiles land
    EXPECT_EQ(other.currHp, 1e9);
}

// A hero that found nobody in reach may skip its scans while no enemy can have come near; these
// catch a skip that lasts too long.
TEST_F(HitTest, AHeroThatFoundNobodyTakesAWalkingEnemyTheFrameAfterItComesIntoReach) {
    // The slot farthest from the entrance, so that the enemy walks a while before it comes near.
    const auto& slots = towers().listTowerPlacements;
    const Vec3 entrance = enemies().listUsePath.front();
    const auto farthest = std::max_element(slots.begin(), slots.end(), [&](auto* a, auto* b) {
        return Vec3::distance(a->transform().position(), entrance) <
               Vec3::distance(b->transform().position(), entrance);
    });
    Tower& h = place(111, static_cast<int>(farthest - slots.begin()) + 1);
    h.spellCooldownTimer = 1e6f;
    Enemy& walker = enemyAt(0, 1e9);  // enemies update after the hero, so it sees last frame's places
    bool inReachLastFrame = h.getTargetEnemy() != nullptr;
    ASSERT_FALSE(inReachLastFrame);
    int idleFrames = 0;
    for (int f = 0; f < 30 * 120 && !h.targetEnemy.get(); ++f, ++idleFrames) {
        frame();
        ASSERT_EQ(h.targetEnemy.get(), inReachLastFrame ? &walker : nullptr) << "frame " << f;
        inReachLastFrame = h.getTargetEnemy() != nullptr;
    }
    EXPECT_EQ(h.targetEnemy.get(), &walker);
    EXPECT_GT(idleFrames, 30);
}

TEST_F(HitTest, AHeroThatFoundNobodyTakesAnEnemyPlacedIntoReachOnTheNextFrame) {
    Tower& h = heroAtSlot(111);
    h.attPriority = 0;
    Enemy& far = heldEnemy({40, 0, 0}, 1e9);
    run(1.0f);
    ASSERT_EQ(h.targetEnemy.get(), nullptr);
    far.placeAt(h.transform().position() + Vec3{1, 0, 0});
    frame();
    EXPECT_EQ(h.targetEnemy.get(), &far);
}

struct BounceCase {
    int towerID;
    std::vector<float> others;  // distances from the target
    float ratio;
    int reached;  // how many of the others the bounces reach, nearest first
};

class BounceTest : public HitTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, TheCastingHerosProjectileBouncesToTheNearestOthers) {
    const BounceCase& c = GetParam();
    Tower& h = heroAtSlot(c.towerID);
    h.subClass->baseCritChance = 0;
    Enemy& target = heldEnemy({0, 0, 0}, 1e6);
    std::vector<Enemy*> others;
    for (float d : c.others) others.push_back(&heldEnemy({0, 0, d}, 1e6));
    double hit = h.getDmg(false);
    // The hero arms its spell and attacks once: the projectile carries the bounces of its table.
    h.targetEnemy = &target;
    h.isCastingSpell = true;
    h.attackEnemy();
    h.targetEnemy = nullptr;
    run(1.5f);
    EXPECT_EQ(target.maxHp - target.currHp, hit);
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(others[i]->maxHp - others[i]->currHp,
                  static_cast<int>(i) < c.reached ? hit * static_cast<double>(c.ratio) : 0)
            << "enemy " << i;
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "bounceShot"), played.end());
    for (Projectile* p : h.subClass->projectilePool) EXPECT_FALSE(p->gameObject->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Heroes, BounceTest,
                         ::testing::Values(BounceCase{222, {1.5f, 3.0f}, 0.25f, 1},
                                           BounceCase{281, {1.0f, 1.8f, 2.6f, 3.4f}, 0.75f, 3},
                                           // two enemies: each hit is remembered, it never comes back
                                           BounceCase{281, {1.0f}, 0.75f, 1}));

TEST_F(HitTest, Hero181SplashesEveryHitAround) {
    Tower& god = heroAtSlot(181);
    Enemy& target = heldEnemy({0, 0, 0}, 1e6);
    Enemy& inside = heldEnemy({2.7f, 0, 0}, 1e6);
    Enemy& outside = heldEnemy({-2.8f, 0, 0}, 1e6);
    target.takeDamage(1000, false, &god, true, false);
    EXPECT_EQ(target.maxHp - target.currHp, 1000);
    EXPECT_EQ(inside.maxHp - inside.currHp, 750);  // and no splash of the splash
    EXPECT_EQ(outside.currHp, outside.maxHp);
}

TEST_F(HitTest, LightArmourAbsorbsThreeHitsOfAnyKind) {
    Tower& h = heroAtSlot(111);
    Enemy& e = heldEnemy({1, 0, 0}, 1000);
    e.armorType = 1;
    e.armorHp = 3;
    e.takeDamage(100, true, &h, true, false);  // a crit while armour holds: an ordinary hit sound, no count
    EXPECT_EQ(game().statCritHits, 0);
    EXPECT_EQ(sounds().back(), "normalHit");
    EXPECT_TRUE(damageTextShown("-armor"));
    e.applyBleed(0, 50, &h, 10);
    run(2.1f);  // two bleed ticks
    EXPECT_EQ(e.currHp, 1000);
    EXPECT_EQ(e.armorHp, 0);
    e.takeDamage(100, false, &h, true, false);
    EXPECT_EQ(e.currHp, 900);
    EXPECT_TRUE(damageTextShown("-100"));
}

TEST_F(HitTest, BossBonusAndTheAbbreviatedDamageText) {
    Enemy& mini = enemyAt(*enemies().listOrcMiniBosses[0], 2, 1e6);
    game().generalTree4 = 4;
    mini.takeDamage(1000, false, nullptr, false, false);
    EXPECT_EQ(mini.maxHp - mini.currHp, 1000 * static_cast<double>(1.0f + 0.05f * 4));
    EXPECT_TRUE(damageTextShown("-1.20K"));
}

TEST_F(HitTest, EvasionAtLateWavesAboutOneHitInThree) {
    game().onWaveNum = 2501;
    Enemy& e = heldEnemy({1, 0, 0}, 1e12);
    e.skillNum = 2;
    int hits = 3000;
    for (int i = 0; i < hits; ++i) e.takeDamage(1, false, nullptr, false, false);
    double evaded = (e.maxHp - e.currHp == hits) ? 0 : 1.0 - (e.maxHp - e.currHp) / hits;
    EXPECT_NEAR(evaded, 0.33, 0.03);
}

TEST_F(HitTest, SpellImmunityStopsEverySkillHitButNotTheProjectile) {
    Tower& h = heroAtSlot(331);
    Enemy& e = heldEnemy({1, 0, 0}, 1e6);
    e.skillNum = 4;
    e.takeDamage(100, false, &h, false, true);     // bleed, lightning, bounce, splash, active skill
    e.applyLightning(4, 100, &h, 3, 0.5f);
    EXPECT_EQ(e.currHp, e.maxHp);
    EXPECT_FALSE(e.isLightninged);
    e.applyFreeze(2);  // freeze ignores immunity
    EXPECT_TRUE(e.isFrozen);
    e.takeDamage(100, false, &h, true, false);     // the projectile itself
    EXPECT_EQ(e.maxHp - e.currHp, 100);
}

TEST_F(HitTest, AHealerComesBackOnceAtHalfHealth) {
    game().onWaveNum = 2000;
    Enemy& e = heldEnemy({1, 0, 0}, 1000);
    e.skillNum = 1;
    e.takeDamage(5000, false, nullptr, false, false);
    EXPECT_EQ(e.currHp, 500);
    EXPECT_NE(std::find(enemies().listCurrEnemies.begin(), enemies().listCurrEnemies.end(), &e),
              enemies().listCurrEnemies.end());
    e.takeDamage(5000, false, nullptr, false, false);
    EXPECT_EQ(e.currHp, 0);
    EXPECT_EQ(std::find(enemies().listCurrEnemies.begin(), enemies().listCurrEnemies.end(), &e),
              enemies().listCurrEnemies.end());
}

TEST_F(HitTest, KillsCountAndTheLastOneClosesTheWave) {
    Tower& h = heroAtSlot(211);  // ranged
    game().onWaveNum = 4;
    game().m3Num = 3;  // "远程英雄击杀" in slot 3
    Enemy& e = heldEnemy({1, 0, 0}, 10);
    e.takeDamage(10, false, &h, true, false);
    EXPECT_EQ(game().statEnemiesKilled, 1);
    EXPECT_EQ(h.statKills, 1);
    EXPECT_EQ(game().m3CurrVal, 1);
    EXPECT_EQ(game().onWaveNum, 5);  // the field was empty: the wave closed inside the hit
    e.takeDamage(10, false, &h, true, false);  // a dead enemy ignores further hits
    EXPECT_EQ(game().statEnemiesKilled, 1);
}

TEST_F(HitTest, EpicBossKillsMoveToTheNextBossAndStartFresh) {
    game().baseHpAtHighestWave = 100;
    game().epicBossNum = 5;
    Enemy& boss = enemyAt(*enemies().listEpicBosses[5], 2, 50);
    boss.takeDamage(20, false, nullptr, false, false);
    EXPECT_EQ(game().epicBossHp, 30);  // damage carries over
    boss.takeDamage(50, false, nullptr, false, false);
    EXPECT_EQ(game().epicBossNum, 0);
    EXPECT_EQ(game().epicBossHp, 3500);
    EXPECT_EQ(game().statEpicBossesKilled, 1);
    EXPECT_TRUE(ui().chestDropHuge->activeSelf());
}

}  // namespace
}  // namespace hr
