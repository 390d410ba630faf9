// The hero damage formula: interval, DPS, hits and critical hits, cooldowns.

#include <gtest/gtest.h>

#include "platform/Numeric.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class HeroFormulaTest : public GameFixture {
protected:
    // A hero of the roster with chosen classes and factor, as a neutral test subject.
    Tower& subject(EnumSpeed speed, float handicap, double baseDps = 8) {
        Tower& h = hero(112);
        h.subClass->enumSpeed = speed;
        h.subClass->handicap = handicap;
        h.subClass->rarity = 1;
        h.baseDps = baseDps;
        return h;
    }
};

TEST_F(HeroFormulaTest, NeutralVerySlowHero) {
    Tower& h = subject(EnumSpeed::VerySlow, 1.25f, 80);
    h.milestonesBonus = 1.1f;
    EXPECT_EQ(h.getAttSpeed(false), 2.0f);
    double dps = roundHalfEven(80 * static_cast<double>(1.25f) * static_cast<double>(1.1f));
    EXPECT_EQ(h.getDps(false, false, false), dps);
    EXPECT_EQ(h.getDmg(false), 2 * dps);
}

TEST_F(HeroFormulaTest, AttackIntervalStopsAtTheFloor) {
    Tower& h = subject(EnumSpeed::Average, 1);
    game().resLvlAttSpeed = 20;  // 1 - 0.05 x 20 = 0
    EXPECT_EQ(h.getAttSpeed(false), 0.1f);
    // Faster attacks raise DPS by the same ratio, so one hit still deals the same.
    game().resLvlAttSpeed = 10;
    EXPECT_FLOAT_EQ(h.getAttSpeed(false), 0.5f);
    EXPECT_EQ(h.getDps(false, false, false), 16);
    EXPECT_EQ(h.getDmg(false), 8);
}

TEST_F(HeroFormulaTest, PreviewsAddALevelOrAMilestone) {
    Tower& h = subject(EnumSpeed::Average, 1, 800);
    EXPECT_EQ(h.getDps(true, true, false), 808);
    EXPECT_EQ(h.getDps(true, false, true), roundHalfEven(800 * static_cast<double>(1.1f)));
}

TEST_F(HeroFormulaTest, AllTheTemporaryBoostsMultiply) {
    Tower& h = subject(EnumSpeed::Average, 1, 1000);
    place(191, 1);                   // the exotic melee hero on the field...
    towers().exoticMelee->spellActiveTimer = 5;  // ...with its spell running: x1.5
    game().skillActive2 = 10;        // Power Aura, level 4: x2
    game().resLvlSkill2 = 4;
    ui().videoAdDmgBoostTimer = 30;  // x2
    game().iap2xHeroDamage = true;   // x2
    game().iapTournBoost = true;     // x2 while a joined tournament runs
    game().tournActive = true;
    EXPECT_EQ(h.getDps(false, false, false), 1000.0 * 2 * 2 * 1.5 * 2 * 2);
    EXPECT_EQ(h.getDps(true, false, false), 1000.0 * 2 * 2);  // the permanent value keeps only the perks
}

TEST_F(HeroFormulaTest, SinglePrecisionFactorsAndRounding) {
    Tower& h = subject(EnumSpeed::Average, 1, 8);
    game().resLvlDamage = 3;  // f(1 + 0.1 x 3) = 1.29999995..., not 1.3
    EXPECT_EQ(h.getDps(false, false, false), roundHalfEven(8 * static_cast<double>(1.0f + 0.1f * 3.0f)));
    // Halves go to even: 2.5 -> 2, 3.5 -> 4.
    Tower& half = subject(EnumSpeed::Average, 0.5f, 5);
    game().resLvlDamage = 0;
    EXPECT_EQ(half.getDps(false, false, false), 2);
    half.baseDps = 7;
    EXPECT_EQ(half.getDps(false, false, false), 4);
}

TEST_F(HeroFormulaTest, CriticalChanceAddsUpWithoutLimit) {
    Tower& h = subject(EnumSpeed::Average, 1);
    h.subClass->baseCritChance = 50;
    game().resLvlCritChance = 30;
    game().cardCritChance1 = 3;  // 1.5, truncated with the rest of the card sum
    game().cardCritChance5 = 8;  // 20
    game().generalTree2 = 2;
    EXPECT_EQ(h.getCritChance(false), 50 + 30 + 21 + 2);
    EXPECT_EQ(h.getCritDmg(false), roundHalfEven(h.getDmg(false) * 2));
}

TEST_F(HeroFormulaTest, EveryHitIsCriticalFromAHundredPercent) {
    Tower& h = place(111, 1);
    h.subClass->baseCritChance = 100;
    h.spellCooldownTimer = 1e6f;  // plain hits only
    Enemy& target = enemyAtPosition(h.transform().position() + Vec3{1, 0, 0}, 1e12);
    target.applyFreeze(1000);
    run(10.5f);
    EXPECT_GE(game().statCritHits, 9);
    EXPECT_EQ(target.maxHp - target.currHp, game().statCritHits * h.getCritDmg(false));
}

TEST_F(HeroFormulaTest, SpellCooldownsAndTheExoticCooldown) {
    Tower& h = subject(EnumSpeed::Average, 1);
    h.subClass->activeCooldownTime = 20;
    game().resLvlSpellCd = 4;
    EXPECT_FLOAT_EQ(h.getSpellCooldownTime(false), 0.8f * 20);
    Tower& exotic = hero(291);
    game().exotic2Tree5 = 3;
    EXPECT_EQ(exotic.getExoticCooldownTime(), 90);
    EXPECT_EQ(exotic.getFullCooldown(), 90);
}

}  // namespace
}  // namespace hr
