// Waves: enemy health per wave, the batch a wave spawns, and closing a wave.

#include <gtest/gtest.h>

#include "combat/WaveHealth.h"
#include "platform/Numeric.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Pins the growth formula to fixed rows, so a change in rounding or in the range bounds shows up
// as a wrong number.
TEST(WaveHealth, IncrementsAndSumsMatchTheTable) {
    struct Case {
        int wave;
        double increment, sumFromTen;
    };
    // Wave 1000 shows the single-precision product: exact arithmetic would give 6804002000.
    const Case cases[] = {{1, 2, 12},         {2, 4, 16},         {10, 20, 120},
                          {11, 22, 142},      {20, 60, 450},      {100, 1700, 37930},
                          {1000, 6804001792, 196873400476}};
    for (const auto& c : cases) {
        EXPECT_EQ(waveHpIncrement(c.wave), c.increment) << "wave " << c.wave;
        // The sum is the start value plus the increments of both end waves and all between: for
        // wave 2, 10 + 2 + 4 = 16.
        EXPECT_EQ(sumWaveHp(10, 1, c.wave), c.sumFromTen) << "wave " << c.wave;
    }
    EXPECT_EQ(sumWaveHp(10, 5, 4), 10);  // an empty range adds nothing
}

class WaveSpawnTest : public GameFixture {
protected:
    // What one spawned wave looked like. The special pointer refers to a live enemy, so read it
    // before the next spawn() destroys that batch.
    struct Batch {
        int count = 0;
        int specialPosition = -1;  // 1-based place in the batch
        const Enemy* special = nullptr;
        std::vector<float> delays;
    };

    // Removes the current batch first, so that the list afterwards holds the new wave alone. The
    // wave number has to be set before spawnNewWave(), which takes no argument.
    Batch spawn(int wave) {
        for (Enemy* e : enemies().listCurrEnemies) scene->destroy(e->gameObject);
        enemies().listCurrEnemies.clear();
        game().onWaveNum = wave;
        enemies().spawnNewWave();
        Batch b;
        for (Enemy* e : enemies().listCurrEnemies) {
            ++b.count;
            b.delays.push_back(e->waitToMoveTimer);
            // The place is the running count at the moment the special enemy is met, hence
            // 1-based. Without a special enemy it stays -1 and the pointer stays null.
            if (e->isMiniBoss || e->isBoss || e->isChestMimic) {
                b.specialPosition = b.count;
                b.special = e;
            }
        }
        return b;
    }
};

TEST_F(WaveSpawnTest, BatchSizeAndSpecialEnemyByWave) {
    struct Case {
        int wave, ordinary;
        bool mimic, miniBoss, boss;
    };
    const Case cases[] = {
        {1, 5, false, false, false},   {3, 7, true, false, false},   {10, 10, false, false, true},
        {15, 10, false, true, false},  {20, 15, false, false, true}, {600, 20, false, false, true},
        {601, 25, false, false, false}, {2550, 30, false, false, true},
    };
    for (const auto& c : cases) {
        Batch b = spawn(c.wave);
        int specials = (c.mimic || c.miniBoss || c.boss) ? 1 : 0;
        // The special enemy comes on top of the ordinary ones: wave 3 has 7 + 1 = 8, wave 601 has
        // 25 and no special.
        EXPECT_EQ(b.count, c.ordinary + specials) << "wave " << c.wave;
        if (!specials) {
            EXPECT_EQ(b.special, nullptr) << "wave " << c.wave;
            continue;
        }
        ASSERT_NE(b.special, nullptr) << "wave " << c.wave;
        EXPECT_EQ(b.special->isChestMimic, c.mimic) << "wave " << c.wave;
        EXPECT_EQ(b.special->isMiniBoss, c.miniBoss) << "wave " << c.wave;
        EXPECT_EQ(b.special->isBoss, c.boss) << "wave " << c.wave;
        // It leaves right after the first n / 2 + 1 ordinary enemies.
        EXPECT_EQ(b.specialPosition, c.ordinary / 2 + 2) << "wave " << c.wave;
    }
    // Wave 3: seven ordinary enemies and the chest mimic, which leaves fifth.
    EXPECT_EQ(spawn(3).specialPosition, 5);
}

TEST_F(WaveSpawnTest, StartDelaysAccumulateFromThreeSecondsOrHalfASecond) {
    Batch b = spawn(1);
    EXPECT_FLOAT_EQ(b.delays.front(), 3.0f);
    // Each delay counts from the start of the wave, so the gap between two enemies is the
    // difference of neighbours. The 1e-5 absorbs float rounding in that subtraction.
    for (size_t i = 1; i < b.delays.size(); ++i) {
        float gap = b.delays[i] - b.delays[i - 1];
        EXPECT_GE(gap, 0.25f - 1e-5f);
        EXPECT_LE(gap, 2.0f + 1e-5f);
    }
    // The setting is read when a wave spawns, so the batch has to be spawned again to show the
    // shorter start and gaps.
    game().settingsSpeedyWaves = true;
    b = spawn(1);
    EXPECT_FLOAT_EQ(b.delays.front(), 0.5f);
    for (size_t i = 1; i < b.delays.size(); ++i) EXPECT_LE(b.delays[i] - b.delays[i - 1], 0.75f + 1e-5f);
}

TEST_F(WaveSpawnTest, LaterWavesShrinkTheGapsAndShieldEveryone) {
    game().onWaveNum = 601;
    // The wait is random, so the bounds are tried over 200 draws. From wave 601 the factor 0.8
    // gives 0.2 to 1.6 seconds.
    for (int i = 0; i < 200; ++i) {
        float gap = enemies().getSpawnWaitTime();
        ASSERT_GE(gap, 0.25f * 0.8f - 1e-5f);
        ASSERT_LE(gap, 2.0f * 0.8f + 1e-5f);
    }
    game().onWaveNum = 2501;
    for (int i = 0; i < 200; ++i) ASSERT_LE(enemies().getSpawnWaitTime(), 2.0f * 0.65f + 1e-5f);

    struct Case {
        int wave, aura, chance;
    };
    // The rows fit 2 points for every full 50 waves, capped at 100, less 2 per aura level. The cap
    // comes before the aura: wave 2550 at level 10 gives 100 - 20 = 80, not 102 - 20 = 82. Wave
    // 120 at level 30 gives 4 - 60 = -56, so the result is not clamped at zero.
    const Case cases[] = {{49, 0, 0}, {100, 0, 4}, {2549, 0, 100}, {2550, 0, 100}, {2550, 10, 80}, {120, 30, -56}};
    for (const auto& c : cases) {
        game().auraLvl3 = c.aura;
        spawn(c.wave);
        EXPECT_EQ(enemies().shieldChance, c.chance) << "wave " << c.wave;
    }
    game().auraLvl3 = 0;
    spawn(2550);
    for (Enemy* e : enemies().listCurrEnemies) EXPECT_GE(e->shieldType, 1);
    // 100 - 2 * 100 = -100, well below zero.
    game().auraLvl3 = 100;  // a negative chance: nobody is shielded
    spawn(2550);
    for (Enemy* e : enemies().listCurrEnemies) EXPECT_EQ(e->shieldType, 0);
}

TEST_F(WaveSpawnTest, BossBannerUnlessBossRush) {
    spawn(10);
    EXPECT_TRUE(ui().bossIncomingPanel->activeSelf());
    // Hidden by hand, or the banner left from the first spawn would still be showing when the
    // second one is checked.
    ui().bossIncomingPanel->setActive(false);
    ui().bossRushActive = 5;
    spawn(10);
    EXPECT_FALSE(ui().bossIncomingPanel->activeSelf());
}

class WaveCompletionTest : public GameFixture {};

TEST_F(WaveCompletionTest, NewHighestWavePaysOneBlueprintAndGrowsHealth) {
    game().onWaveNum = 7;
    game().statHighestWave = 6;
    game().baseEnemyHp = 500;
    game().completedWave();
    EXPECT_EQ(game().onWaveNum, 8);
    // Health grows by the increment of the wave about to start, 8, not of the one just completed.
    EXPECT_EQ(game().baseEnemyHp, 500 + waveHpIncrement(8));
    EXPECT_EQ(game().statHighestWave, 7);
    EXPECT_EQ(game().resBps, 1);
    EXPECT_EQ(ui().highestWavePanelText, "+1");
    EXPECT_TRUE(ui().highestWavePanel->activeSelf());
    // The record keeps the health wave 7 was fought with, taken before the increment for wave 8 is
    // added.
    EXPECT_EQ(game().baseHpAtHighestWave, 500);
    EXPECT_FALSE(enemies().listCurrEnemies.empty());  // the next wave is already on its way
}

TEST_F(WaveCompletionTest, BossRushJumpsToTheNextMultipleAddingEveryIncrement) {
    ui().bossRushActive = 25;
    game().maxBossRushWave = 1000;
    game().onWaveNum = 30;
    // Above the waves completed here, so neither of them counts as a new highest wave.
    game().statHighestWave = 100;
    game().baseEnemyHp = 1000;
    game().completedWave();
    EXPECT_EQ(game().onWaveNum, 50);
    // Health must not skip the jumped waves: going from 30 to 50 adds the increments of waves 31
    // to 50, all twenty.
    EXPECT_EQ(game().baseEnemyHp, sumWaveHp(1000, 31, 50));

    game().completedWave();  // completing wave 50 during boss rush: no milestone panel
    EXPECT_EQ(game().onWaveNum, 75);
    EXPECT_FALSE(ui().wave50MilestonePanel->activeSelf());

    // Reaching the limit switches boss rush off.
    ui().bossRushActive = 5;
    // From 148 the next multiple of 5 is 150, which is exactly the limit, so the jump still
    // happens and the rush ends with it.
    game().maxBossRushWave = 150;
    game().onWaveNum = 148;
    game().completedWave();
    EXPECT_EQ(game().onWaveNum, 150);
    EXPECT_EQ(ui().bossRushActive, 0);
}

TEST_F(WaveCompletionTest, TheLastWaveRepeatsWithoutAdvancingOrSaving) {
    game().onWaveNum = 20000;
    game().statHighestWave = 20000;
    game().baseEnemyHp = 4.6e40;
    // Capture starts just before the call, so only lines logged while completing the wave are
    // searched for a save.
    LogCapture log;
    game().completedWave();
    EXPECT_EQ(game().onWaveNum, 20000);
    EXPECT_EQ(game().baseEnemyHp, 4.6e40);
    EXPECT_FALSE(enemies().listCurrEnemies.empty());
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("saved data"), std::string::npos) << line.text;
}

TEST_F(WaveCompletionTest, ReachWaveMissionAndMilestonePanels) {
    game().m8Num = 3;
    game().m8CurrVal = 0;
    game().onWaveNum = 600;
    game().completedWave();
    // The mission records the wave that was completed, 600, although the game has already moved on
    // to 601.
    EXPECT_EQ(game().m8CurrVal, 600);
    EXPECT_TRUE(ui().wave50MilestonePanel->activeSelf());
    EXPECT_TRUE(game().hasShowedHardPanel);  // wave 601 begins
    EXPECT_TRUE(ui().hardModePanel->activeSelf());
    EXPECT_FALSE(game().waveAttempted);
}

class StreamTest : public GameFixture {};

TEST_F(StreamTest, NoTwentySixthOrc) {
    // Longer than the 20 seconds run below, so the horde is still active at the end and only the
    // cap can have stopped the spawning.
    game().orcHordeActiveTime = 30;
    run(20);  // 60 chances to spawn; nobody kills the orcs
    EXPECT_EQ(enemies().orcsInPlay, 25);
    // Counted again from the list, to show that the manager's counter agrees with the orcs really
    // present.
    int onField = 0;
    for (Enemy* e : enemies().listCurrEnemies) onField += e->isOrcHorde;
    EXPECT_EQ(onField, 25);
}

TEST_F(StreamTest, NoThirtyFirstChallengeMonsterAndEachIsStronger) {
    ui().isPlayingChallengeMap = true;
    ui().challengeMapReadyToSpawn = true;
    enemies().challengeEnemyHp = 1000;
    game().statHighestWave = 100;
    // Monsters that barely walk: one through would end the mode.
    game().settings2xSpeed = 0.01f;
    run(10.5f);
    EXPECT_EQ(enemies().challengeMapEnemyCount, 30);
    EXPECT_EQ(enemies().listCurrEnemies.size(), 30u);
    // Even the first monster has the start value times the growth: it reads it after the spawn.
    double expected = 1000;
    // 1000 * 1.0245 = 1024.5, a tie, which goes to the even neighbour 1024.
    expected = roundHalfEven(expected * 1.0245);
    EXPECT_EQ(enemies().listCurrEnemies.front()->maxHp, expected);
}

}  // namespace
}  // namespace hr
