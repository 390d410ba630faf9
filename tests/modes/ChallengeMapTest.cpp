// The challenge map, from its icon through its own map to the orbs it pays and back to the run.

#include <gtest/gtest.h>

#include <vector>

#include "modes/ChallengeMapPanel.h"
#include "modes/ModesFixture.h"
#include "platform/Numeric.h"
#include "platform/Show.h"

namespace hr {
namespace {

// Plays the challenge map from the icon to the payout and checks that the regular run comes back
// untouched. Entering swaps in another map and another list of slots, a round ends when a monster
// gets through, and leaving swaps the regular ones back. Loading and returning each take about
// five seconds, so the tests let time run before they look at the result. Some tests call the
// start and end functions directly to check health, payout and record without the panels.
class ChallengeMapTest : public ModesFixture {
  protected:
    // Heroes that are not exotic, in roster order.
    std::vector<int> heroIds(size_t count) {
        // Returns fewer ids than asked for if the roster runs out; callers index the result
        // without checking its size.
        std::vector<int> ids;
        for (Tower* t : towers().listTowers)
            if (!t->subClass->isExoticTower && ids.size() < count) ids.push_back(t->subClass->towerID);
        return ids;
    }
    // `monster` stands at the end of its path: its next step gets it through.
    static void atTheEnd(Enemy& monster) { monster.onPathNum = static_cast<int>(monster.path().size()); }
};

TEST_F(ChallengeMapTest, ThePlayButtonOpensOnceAServerDayFromWaveEightyWhileConnected) {
    struct Case {
        bool connected;
        int highestWave;
        const char* nextDate;
        const char* text;
        bool enabled;
    };
    // Each case that refuses fails for one reason: no connection, one wave short of 80, or a next
    // date after the server's day. A next date equal to that day already allows a round.
    for (const Case& c :
         {Case{false, 900, "", "没有连接服务器", false}, Case{true, 79, "", "需要80波.", false},
          Case{true, 80, "", "开始!", true}, Case{true, 80, "2026-03-04 00:00:00", "开始!", true},
          Case{true, 80, "2026-03-05 00:00:00", "每天播放一次", false}}) {
        connect(c.connected);
        game().statHighestWave = c.highestWave;
        game().challengeMapNextDate = c.nextDate;
        game().challengeMapKillRecord = 4321;
        press("challengeMapImage");
        ASSERT_TRUE(shown(ui().challengeMapPanel));
        EXPECT_EQ(textOf("challengeMapKillRecordText"), "一轮中最多的击杀: 4,321");
        EXPECT_EQ(label("challengeMapPlayButton"), c.text) << c.highestWave << " " << c.nextDate;
        EXPECT_EQ(element<UiButton>("challengeMapPlayButton").interactable, c.enabled) << c.text;
        EXPECT_EQ(dynamic_cast<UiText*>(element("challengeMapPlayButton").child(0))->color,
                  c.enabled ? UIManager::colorGreen : UIManager::colorGreyDark);
        // Closed at the end of each case, so that the next press on the icon opens the panel again
        // with the new values.
        press("challengeMapPanelCloseButton");
    }
}

TEST_F(ChallengeMapTest, ARunFromTheIconToItsOrbsAndBackLeavesTheRegularRunAsItWas) {
    const std::vector<int> ids = heroIds(5);
    for (int slot = 1; slot <= 5; ++slot) place(ids[static_cast<size_t>(slot - 1)], slot);
    // Taken before the mode starts, because the same hero objects are moved to the challenge map's
    // slots and must return to exactly these places.
    const std::vector<Vec3> regularSpots = [&] {
        std::vector<Vec3> spots;
        for (int id : ids) spots.push_back(hero(id).transform().position());
        return spots;
    }();
    towers().upgradeTowerMenu->setActive(false);
    connect(true);
    game().statHighestWave = 81;
    game().onWaveNum = 60;
    game().baseEnemyHp = game().calcNewEnemyHp(10, 1, 60);
    const double waveHp = game().baseEnemyHp;
    // A purse that is not empty shows that the payout is added to it rather than replacing it.
    game().resOrbs = 7;
    game().resGold = 5555;
    enemyAt(2, 1e9);  // a regular enemy walking when the mode begins

    press("challengeMapImage");
    press("challengeMapPlayButton");
    EXPECT_FALSE(shown(ui().challengeMapPanel));
    EXPECT_TRUE(ui().isLoadingChallengeMap);
    EXPECT_TRUE(shown(ui().prestigeWhiteBg));
    // The day's round is used up as soon as play is pressed, while the map is still loading.
    EXPECT_EQ(game().challengeMapNextDate, "2026-03-05 00:00:00");
    run(5.1f);

    // Set up: its own map, no heroes on it, the health of waves 1 ... 40.
    EXPECT_TRUE(ui().isPlayingChallengeMap);
    EXPECT_FALSE(ui().isLoadingChallengeMap);
    EXPECT_FALSE(shown(ui().prestigeWhiteBg));
    EXPECT_TRUE(enemies().listCurrEnemies.empty());
    // The health comes from half the highest wave, 81 / 2 = 40 with the fraction dropped, and not
    // from the current wave 60.
    EXPECT_EQ(enemies().challengeEnemyHp, roundHalfEven(game().calcNewEnemyHp(10, 1, 40)));
    EXPECT_TRUE(ui().mapChallenge->activeSelf());
    EXPECT_FALSE(ui().listMaps[0]->activeSelf());
    // The list in use is exchanged as a whole, so from here on slot 1 means the challenge map's
    // first slot.
    EXPECT_EQ(towers().listTowerPlacements, towers().listPlacementsChallenge);
    EXPECT_EQ(towers().numActiveTowers, 0);
    for (UiImage* icon : {ui().bountyImage, ui().tournamentImage, ui().challengeMapImage, ui().epicBossImage,
                          ui().orcHordeImage, ui().bossRushImage})
        EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(ui().waveNumText->text, "0 击杀");

    // Three heroes on its slots, then start.
    for (int slot = 1; slot <= 3; ++slot) place(ids[static_cast<size_t>(slot - 1)], slot);
    towers().upgradeTowerMenu->setActive(false);
    EXPECT_EQ(towers().numActiveTowers, 3);
    EXPECT_EQ(hero(ids[0]).onPlaceNumChallenge, 1);
    // A hero keeps its regular place number beside the one for the challenge map; the return
    // relies on it to put the hero back.
    EXPECT_EQ(hero(ids[0]).onPlaceNum, 1);
    run(2.0f);
    EXPECT_TRUE(enemies().listCurrEnemies.empty()) << "nothing comes before the start";
    press("challengeMapStartButton");
    EXPECT_FALSE(element("challengeMapStartButton").activeSelf());
    run(1.0f);
    // Three are needed: one to be killed and two to reach the end together.
    ASSERT_GE(enemies().listCurrEnemies.size(), 3u);
    for (Enemy* e : enemies().listCurrEnemies) EXPECT_TRUE(e->isChallenge);

    // 120 kills, then two monsters through in the same frame: one ending, one payout.
    enemies().challengeKills = 119;
    // The dead monster leaves the list, so index 0 names a different one in the lines that follow.
    kill(*enemies().listCurrEnemies[0]);
    EXPECT_EQ(enemies().challengeKills, 120);
    atTheEnd(*enemies().listCurrEnemies[0]);
    atTheEnd(*enemies().listCurrEnemies[1]);  // the first two of those left, both on the field
    frame();
    EXPECT_FALSE(ui().isPlayingChallengeMap);
    EXPECT_FALSE(ui().challengeMapReadyToSpawn);
    // 120 kills pay 49 × 1 + 50 × 2 + 21 × 3 = 212. If the second monster ended the round again,
    // the purse would hold 7 + 424.
    EXPECT_EQ(game().resOrbs, 7 + 212);
    EXPECT_EQ(game().challengeMapKillRecord, 120);
    EXPECT_EQ(game().leadChalMapKills, 120);
    EXPECT_TRUE(element("challengeMapDefeatPanel").activeSelf());
    EXPECT_EQ(textOf("challengeMapResultKillsText"), "120");
    EXPECT_EQ(textOf("challengeMapResultRecordText"), "(Record is 120 kills)");
    EXPECT_EQ(textOf("challengeMapResultOrbsText"), "+212");
    EXPECT_FALSE(shown(ui().defeatPanel)) << "the regular run is not defeated";
    // Compared after two more seconds: no monster may spawn, get through or pay out again behind
    // the result panel.
    const size_t monstersLeft = enemies().listCurrEnemies.size();
    run(2.0f);
    EXPECT_EQ(enemies().listCurrEnemies.size(), monstersLeft) << "the result panel holds the field";
    EXPECT_EQ(game().resOrbs, 7 + 212);

    // Back to the run where it was left.
    press("challengeMapContinueButton");
    EXPECT_TRUE(ui().isEndingChallengeMap);
    run(5.1f);
    EXPECT_FALSE(ui().isEndingChallengeMap);
    EXPECT_FALSE(ui().mapChallenge->activeSelf());
    EXPECT_TRUE(ui().listMaps[0]->activeSelf());
    EXPECT_EQ(towers().listTowerPlacements, towers().listPlacementsDungeon);
    EXPECT_EQ(towers().numActiveTowers, 5);
    for (size_t i = 0; i < ids.size(); ++i) {
        // Zero means no place on the challenge map; three of the five heroes had one.
        EXPECT_EQ(hero(ids[i]).onPlaceNumChallenge, 0);
        EXPECT_EQ(hero(ids[i]).transform().position(), regularSpots[i]) << ids[i];
        EXPECT_EQ(towers().listTowerPlacements[i]->thisTower.get(), &hero(ids[i]));
    }
    EXPECT_EQ(game().onWaveNum, 60);
    EXPECT_EQ(game().baseEnemyHp, waveHp);
    EXPECT_EQ(game().resGold, 5555);
    EXPECT_EQ(game().statHighestWave, 81);
    EXPECT_EQ(ui().waveNumText->text, "60 波");
    // The return does not simply show all six icons again: at this record the challenge map and
    // bounty icons stay hidden.
    EXPECT_TRUE(ui().orcHordeImage->activeSelf());
    EXPECT_TRUE(ui().bossRushImage->activeSelf());
    EXPECT_FALSE(ui().challengeMapImage->activeSelf());
    EXPECT_FALSE(ui().bountyImage->activeSelf());
    // The regular wave starts again with the next frame, not during the return itself.
    frame();
    ASSERT_FALSE(enemies().listCurrEnemies.empty()) << "wave 60 comes again";
    EXPECT_FALSE(enemies().listCurrEnemies.front()->isChallenge);
}

TEST_F(ChallengeMapTest, CardsWeakenTheMonstersAndRaiseThePayout) {
    game().statHighestWave = 81;
    // One level of this card takes off 1 % of health, while one level of the orb card below adds 5
    // %.
    game().cardChallengeHp1 = 3;    // 3 % less health
    game().cardChallengeOrbs5 = 2;  // 10 % more orbs
    ui().doChallengeMap();
    // Kept in single precision and widened afterwards. A share computed in double differs slightly
    // and could round to another health.
    const float hpShare = 1.0f - 0.03f;
    EXPECT_EQ(enemies().challengeEnemyHp,
              roundHalfEven(game().calcNewEnemyHp(10, 1, 40) * static_cast<double>(hpShare)));
    enemies().challengeKills = 120;
    ui().endChallengeMap();
    EXPECT_EQ(game().resOrbs, 233);  // 212 × 1.1 in single precision, truncated
    EXPECT_EQ(textOf("challengeMapResultOrbsText"), "+233");
}

TEST_F(ChallengeMapTest, ABountyBossOnTheFieldAtTheEntryCanBeSpawnedAgainAfterwards) {
    game().statHighestWave = 600;
    game().bountyStatus = 3;
    game().bountySpawns = 2;
    game().bountyCurrHp = game().bountyMaxHp = 5000;
    ui().clickedBountySpawn();
    run(3.5f);
    // The boss is the newest enemy, hence the back of the list. The hit leaves it 5000 - 1000 =
    // 4000 health.
    enemies().listCurrEnemies.back()->takeDamage(1000, false, nullptr, false, false);
    ui().clickedPlayChallengeMap();
    run(5.1f);
    EXPECT_TRUE(enemies().listCurrEnemies.empty());
    // Entering clears the field, so the boss must count as not spawned or it could not be called
    // again. Its wounds are kept.
    EXPECT_FALSE(game().bountyIsSpawned);
    EXPECT_EQ(game().bountyCurrHp, 4000);
}

TEST(ChallengeMapOrbs, KillOnePaysOneUpToFortyNineThenOneMoreEveryFifty) {
    struct Case {
        int kills, orbs;
    };
    // Kills 1 to 49 pay one orb each, 50 to 99 two, and from 100 on three. So 99 kills give 49 +
    // 50 × 2 = 149, and the hundredth makes it 152.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{49, 49}, Case{50, 51}, Case{99, 149}, Case{100, 152}, Case{120, 212}})
        EXPECT_EQ(challengeMapOrbs(c.kills), c.orbs) << c.kills;
}

TEST_F(ChallengeMapTest, TheRecordStaysTheBestRound) {
    game().challengeMapKillRecord = 300;
    // Set by hand because no round was started here; endChallengeMap is then called as if one were
    // running.
    ui().isPlayingChallengeMap = true;
    enemies().challengeKills = 40;
    ui().endChallengeMap();
    EXPECT_EQ(game().challengeMapKillRecord, 300);
    // The leaderboard figure takes this round's 40 kills even though the record of 300 stands.
    EXPECT_EQ(game().leadChalMapKills, 40);
    EXPECT_EQ(textOf("challengeMapResultRecordText"), "(Record is 300 kills)");
}

}  // namespace
}  // namespace hr
