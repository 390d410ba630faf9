// The always-visible panels: the resource counters and the wave panel's texts.

#include <gtest/gtest.h>

#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class HudPanels : public GameFixture {};

// A row sets the base health, the level of each upgrade and the exact text the panel must show for
// them.
struct WaveHealthCase {
    double baseEnemyHp;
    int auraLvl2, artLvl5;
    const char* shown;
};

class WaveHealth : public HudPanels, public ::testing::WithParamInterface<WaveHealthCase> {};

// Each level of either upgrade takes two percent of the base, and the two factors multiply rather
// than add. In the last case ten levels of each leave 0.8 * 0.8 of 1e20, which is 6.4e19 and shows
// as 64.00ab; adding the levels up would give 60.00ab.
TEST_P(WaveHealth, IsTheBaseHealthLessTheAuraAndTheArtifact) {
    const WaveHealthCase& c = GetParam();
    game().baseEnemyHp = c.baseEnemyHp;
    game().auraLvl2 = c.auraLvl2;
    game().artLvl5 = c.artLvl5;
    ui().updateWavePanel();
    EXPECT_EQ(ui().waveHpText->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveHealth,
    ::testing::Values(WaveHealthCase{1000, 5, 0, "900 生命"},
                      // 0.98 in single precision is a little above 0.98: 24.5000005 rounds up.
                      WaveHealthCase{25, 1, 0, "25 生命"},
                      // A half goes to the even neighbour.
                      WaveHealthCase{5, 25, 0, "2 生命"}, WaveHealthCase{1234567, 0, 0, "1.23M 生命"},
                      WaveHealthCase{1e20, 10, 10, "64.00ab 生命"}));

// The wave number has no thousands separator while the kill count does. The base health of 1e9 is
// a decoy: it would show if the challenge branch still read the ordinary wave's health.
TEST_F(HudPanels, TheWaveIsAPlainNumberAndTheChallengeMapCountsKills) {
    game().onWaveNum = 12345;
    ui().updateWavePanel();
    EXPECT_EQ(ui().waveNumText->text, "12345 波");

    ui().isPlayingChallengeMap = true;
    enemies().challengeKills = 1234;
    enemies().challengeEnemyHp = 500;
    game().baseEnemyHp = 1e9;
    ui().updateWavePanel();
    EXPECT_EQ(ui().waveNumText->text, "1,234 击杀");
    EXPECT_EQ(ui().waveHpText->text, "500 生命") << "the challenge map's own enemy health";
}

// These counters are grouped and not abbreviated, even at two billion, close to the top of a
// 32-bit int.
TEST_F(HudPanels, ResourcesAreGroupedWholeNumbers) {
    game().resGold = 1234567;
    game().resGems = 0;
    game().resBps = 2000000000;
    ui().updateResourcePanel();
    EXPECT_EQ(ui().resGoldText->text, "1,234,567");
    EXPECT_EQ(ui().resGemsText->text, "0");
    EXPECT_EQ(ui().resBpsText->text, "2,000,000,000");
}

// No panel update is called here, so the texts can change only if completing a wave and paying out
// gold refresh them.
TEST_F(HudPanels, ANewWaveAndCollectedGoldShowAtOnce) {
    place(111, 1);
    game().onWaveNum = 4;
    game().completedWave();
    EXPECT_EQ(ui().waveNumText->text, "5 波");
    const int before = game().resGold;
    Enemy& e = enemyAt(3, 1);
    e.takeDamage(10, false, nullptr, false, false);
    run(5.0f);  // the coins fly, then pay
    // Without this guard the text check could pass on an unchanged amount. The expected text has
    // no separators, so it matches the grouped counter only while the total stays below 1,000.
    ASSERT_GT(game().resGold, before);
    EXPECT_EQ(ui().resGoldText->text, std::to_string(game().resGold));
}

}  // namespace
}  // namespace hr
