// What a kill pays, and how status effects stack.

#include <gtest/gtest.h>

#include "combat/GoldDrop.h"
#include "core/Gold.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Checks what a gold drop is worth and when it is paid. A drop is taken from the UI's objects,
// initialised and marked with its kind; `calcPayout` then gives the amounts, while `payOut` also
// changes the player's balance.
class PayoutTest : public GameFixture {
protected:
    // `kind` runs after `initObject`, so its flags are laid over a freshly initialised drop. It is
    // a plain function pointer, so the lambdas passed in can't capture anything.
    GoldDrop& drop(GameObject* object, void (*kind)(GoldDrop&)) {
        GoldDrop& d = *object->getComponent<GoldDrop>();
        d.initObject();
        kind(d);
        return d;
    }
    // The empty lambda sets no flag, which leaves an ordinary coin drop.
    GoldDrop& coins() { return drop(ui().goldDropPool[0], [](GoldDrop&) {}); }
    GoldDrop& bossChest() { return drop(ui().chestDropBig, [](GoldDrop& d) { d.isBoss = true; }); }
};

TEST_F(PayoutTest, BossChestsByWave) {
    struct Case {
        int wave, gold, blueprints, gems;
    };
    const Case cases[] = {{50, 40, 3, 2}, {1000, 460, 22, 21}};
    for (const auto& c : cases) {
        game().onWaveNum = c.wave;
        // The flag must be off, because once a chest has been paid in a wave the next one is worth
        // only the base gold.
        game().waveAttempted = false;
        GoldDrop::Payout p = bossChest().calcPayout();
        EXPECT_EQ(p.gold, c.gold) << "wave " << c.wave;
        EXPECT_EQ(p.blueprints, c.blueprints) << "wave " << c.wave;
        EXPECT_EQ(p.gems, c.gems) << "wave " << c.wave;
    }
}

TEST_F(PayoutTest, AnEpicBossFirstKill) {
    game().statEpicBossesKilled = 1;  // already counts this kill
    GoldDrop::Payout p = drop(ui().chestDropHuge, [](GoldDrop& d) { d.isEpicBoss = true; }).calcPayout();
    EXPECT_EQ(p.gold, 250);
    EXPECT_EQ(p.blueprints, 16);
    EXPECT_EQ(p.gems, 16);
}

TEST_F(PayoutTest, GoldLustTheVideoAndThePerkMultiply) {
    game().onWaveNum = 5;
    GoldDrop& d = coins();
    d.goldLustMark = 4;
    ui().videoAdGoldBoostTimer = 10;
    game().iap2xGoldDrop = true;
    // The base is 1 coin here: 1 x 4 for the mark x 2 for the video x 2 for the perk = 16. The
    // horde flag then makes it 3 x 16 = 48.
    EXPECT_EQ(d.calcPayout().gold, 16);
    d.isOrcHorde = true;  // horde orcs pay three times the base
    EXPECT_EQ(d.calcPayout().gold, 48);
}

TEST_F(PayoutTest, ASecondChestInTheSameWavePaysOnlyTheBaseGold) {
    game().onWaveNum = 50;
    GoldDrop& first = drop(ui().chestDropMedium, [](GoldDrop& d) { d.isChestMimic = true; });
    first.payOut();
    EXPECT_EQ(game().resGold, 80);
    EXPECT_TRUE(game().waveAttempted);
    // This is the same chest object as `first`, initialised again. The lower payout therefore
    // comes from the wave flag that `payOut` set, not from the chest.
    GoldDrop& second = drop(ui().chestDropMedium, [](GoldDrop& d) { d.isChestMimic = true; });
    GoldDrop::Payout p = second.calcPayout();
    EXPECT_EQ(p.gold, 1);
    EXPECT_EQ(p.blueprints, 0);
    EXPECT_EQ(p.gems, 0);
}

TEST_F(PayoutTest, GoldStopsAtTheLimitEvenWhenTheSumOverflows) {
    game().resGold = kGoldLimit - 10;
    GoldDrop& d = coins();
    // The mark brings in more than the 10 still free, so the balance has to stop at the limit.
    d.goldLustMark = 20;
    d.payOut();
    EXPECT_EQ(game().resGold, kGoldLimit);
    game().resGold = kGoldLimit;
    // Comparing the sum with the limit alone would miss a negative result, so this case checks
    // that the player keeps the full balance.
    d.goldLustMark = 2000000000;  // 2e9 more: the 32-bit sum wraps negative
    d.payOut();
    EXPECT_EQ(game().resGold, kGoldLimit);
}

TEST_F(PayoutTest, AKillDropsCoinsThatPayAfterTwoAndAHalfSeconds) {
    game().onWaveNum = 3;
    Enemy& e = enemyAt(2, 5);
    Enemy& other = enemyAt(4, 1e9);  // keeps the wave open
    (void)other;
    e.takeDamage(5, false, nullptr, false, false);
    // The two runs bracket the delay: nothing is paid at 2.4 seconds, and the coin has arrived by
    // 2.6.
    run(2.4f);
    EXPECT_EQ(game().resGold, 0);
    run(0.2f);
    EXPECT_EQ(game().resGold, 1);
    EXPECT_EQ(game().statGoldEarned, 1);
}

// Applies effects to an enemy with enough health to outlive them, then reads its timers, flags and
// speed.
class StatusTest : public GameFixture {
protected:
    Enemy& enemy() {
        Enemy& e = enemyAt(1, 1e9);
        return e;
    }
};

TEST_F(StatusTest, FrostKeepsTheStrongestSlowAndTheLatestTime) {
    Enemy& e = enemy();
    e.applyFrost(0.5f, 4);
    e.applyFrost(0.3f, 3);
    EXPECT_FLOAT_EQ(e.getUseMoveSpeed(), e.getBaseMoveSpeed() * 0.5f);
    // `run` takes real seconds while effects count game seconds, hence the division. The weaker
    // frost has replaced 4 seconds with 3, so the slow must be over by now.
    run(3.0f / game().settings2xSpeed + 0.1f);  // 3 game seconds
    EXPECT_FALSE(e.isFrosted);
    EXPECT_FLOAT_EQ(e.getUseMoveSpeed(), e.getBaseMoveSpeed());
    e.applyFrost(0.3f, 3);  // long after: the largest slow ever applied comes back
    EXPECT_FLOAT_EQ(e.getUseMoveSpeed(), e.getBaseMoveSpeed() * 0.5f);
}

TEST_F(StatusTest, GoldLustAndStunKeepTheLargerValue) {
    Enemy& e = enemy();
    e.applyGoldLust(3);
    e.applyGoldLust(2);
    EXPECT_EQ(e.goldLustMark, 3);
    e.applyStun(2);
    e.applyStun(1);
    // No frame has run yet, so the timer still holds exactly 2; the shorter stun didn't cut it.
    EXPECT_EQ(e.stunnedTimer, 2);
    Vec3 before = e.transform().position();
    run(0.5f);
    EXPECT_EQ(e.transform().position(), before);  // held
}

TEST_F(StatusTest, BleedTicksEveryGameSecond) {
    game().settings2xSpeed = 2;
    Enemy& e = enemy();
    e.applyBleed(0.1f, 10, nullptr, 4);
    // 2.05 x 2 = 4.1 game seconds: four ticks of 10 make 40, and the small excess lets the last
    // tick and the expiry happen.
    run(2.05f);  // 4 game seconds at double speed
    EXPECT_EQ(e.maxHp - e.currHp, 40);
    EXPECT_FALSE(e.isBleeding);
}

TEST_F(StatusTest, SplashesSkipTheirShieldAndImmuneEnemiesShowIt) {
    Enemy& center = enemy();
    // Both neighbours stand only 0.5 from the centre, so a missing stun comes from the shield or
    // the immunity and not from distance.
    Enemy& meleeShielded = enemyAtPosition(center.transform().position() + Vec3{0.5f, 0, 0}, 1e9);
    meleeShielded.shieldType = 1;
    Enemy& immune = enemyAtPosition(center.transform().position() + Vec3{-0.5f, 0, 0}, 1e9);
    immune.skillNum = 4;
    center.applyStunSplash(2, 2.5f);
    EXPECT_TRUE(center.isStunned);
    EXPECT_FALSE(meleeShielded.isStunned);
    EXPECT_FALSE(immune.isStunned);
    center.applyFrostSplash(3, 0.6f, 5);
    EXPECT_TRUE(meleeShielded.isFrosted);  // frost splash skips mage shields only
}

}  // namespace
}  // namespace hr
