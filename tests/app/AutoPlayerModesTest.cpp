// The auto-player plays each special mode as it opens, and comes back from the challenge map to
// the run it left.

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "core/LoginManager.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class AutoPlayerModes : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene->createObject("Login Manager")->addComponent<LoginManager>()->isConnectedPlayfab = true;
        player = scene->createObject("Auto Player")->addComponent<AutoPlayer>();
        game().currTime = *DateTime::fromCivil(2026, 3, 4, 15, 30, 0);
        game().statHighestWave = 600;
        game().onWaveNum = 40;
        game().maxBossRushWave = 200;
        game().baseEnemyHp = game().calcNewEnemyHp(10, 1, 40);
        game().baseHpAtHighestWave = 50;
        game().epicBossHp = game().calcEpicBossMaxHp();
        game().bountyStatus = 3;
        game().bountySpawns = 1;
        game().bountyLastDate = "2026-03-04 00:00:00";  // the day's free spawn is in
        game().bountyCurrHp = game().bountyMaxHp = 1000;
        ui().updateBossRushButton();
        // Heroes strong enough to kill a few challenge monsters.
        for (int i = 0; i < 6; ++i)
            hero(towers().listTowers[static_cast<size_t>(i)]->subClass->towerID).baseDps = 1e7;
        enemies().needNewWave = true;
    }
    // Keeps the connection and the bounty's status as the time checks of a connected game would;
    // this scene has no backend for them.
    void play(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f) {
            LoginManager::Instance->isConnectedPlayfab = true;
            game().bountyStatus = 3;
            run(1.0f);
        }
    }
    AutoPlayer* player = nullptr;
};

TEST_F(AutoPlayerModes, EveryModeThatIsOpenIsPlayedAndTheChallengeMapGivesTheRunBack) {
    play(10);
    EXPECT_EQ(player->modesEntered[AutoPlayer::orcHordeMode], 1);
    EXPECT_EQ(player->modesEntered[AutoPlayer::bossRushMode], 1);
    EXPECT_EQ(player->modesEntered[AutoPlayer::epicBossMode], 1);
    EXPECT_EQ(player->modesEntered[AutoPlayer::bountyMode], 1);
    EXPECT_EQ(game().bountySpawns, 0);
    EXPECT_FALSE(game().epicBossNextTime.empty());
    EXPECT_EQ(player->modesEntered[AutoPlayer::challengeMapMode], 1) << "in the challenge map within 10 s";
    EXPECT_GT(towers().numActiveTowers, 0) << "its slots are filled";
    const int orbs = game().resOrbs;

    // Played until a monster gets through, then back on the regular map.
    for (int i = 0; i < 600 && (ui().isPlayingChallengeMap || ui().isLoadingChallengeMap); ++i) play(1);
    ASSERT_FALSE(ui().isPlayingChallengeMap);
    play(8);
    EXPECT_FALSE(ui().isEndingChallengeMap);
    EXPECT_FALSE(shown(ui().challengeMapDefeatPanel));
    EXPECT_GT(game().resOrbs, orbs);
    EXPECT_EQ(game().challengeMapNextDate, "2026-03-05 00:00:00");
    EXPECT_EQ(towers().listTowerPlacements, towers().listPlacementsDungeon);
    EXPECT_GE(towers().numActiveTowers, 6);
    play(5);
    EXPECT_EQ(player->modesEntered[AutoPlayer::challengeMapMode], 1) << "once a server day";
    EXPECT_FALSE(enemies().listCurrEnemies.empty()) << "the regular run goes on";
}

}  // namespace
}  // namespace hr
