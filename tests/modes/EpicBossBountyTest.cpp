// The epic boss and the bounty: their panels, the bosses they summon with the health those keep
// between summons, and what their kills pay.

#include <gtest/gtest.h>

#include "modes/BountyPanel.h"
#include "modes/EpicBossPanel.h"
#include "modes/ModesFixture.h"
#include "platform/Show.h"

namespace hr {
namespace {

class EpicBossTest : public ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        game().statHighestWave = 60;
        game().baseHpAtHighestWave = 2000;
        game().epicBossHp = game().calcEpicBossMaxHp();
    }
    Enemy* liveBoss() {
        for (Enemy* e : enemies().listCurrEnemies)
            if (e->isEpicBoss) return e;
        return nullptr;
    }
};

TEST_F(EpicBossTest, ThePanelShowsTheBossAndWhySummoningWaits) {
    struct Case {
        bool connected;
        int highestWave;
        const char* nextTime;
        const char* shownButton;
        const char* summonText;
    };
    for (const Case& c : {Case{false, 60, "", "epicBossNotConnectedButton", nullptr},
                          Case{true, 24, "", "epicBossNotAtReqWaveButton", nullptr},
                          Case{true, 25, "", "epicBossSummonButton", "Summon Boss!"},
                          Case{true, 25, "2026-03-04 15:30:00", "epicBossSummonButton", "Summon Boss!"},
                          Case{true, 25, "2026-03-04 19:29:00", "epicBossSummonButton", "Wait... 3h 59m"}}) {
        connect(c.connected);
        game().statHighestWave = c.highestWave;
        game().epicBossNextTime = c.nextTime;
        game().epicBossNum = 2;
        game().epicBossHp = 35000;
        game().statEpicBossesKilled = 8;
        press("epicBossImage");
        ASSERT_TRUE(shown(ui().epicBossPanel));
        for (const char* button :
             {"epicBossNotConnectedButton", "epicBossNotAtReqWaveButton", "epicBossSummonButton"})
            EXPECT_EQ(element(button).activeSelf(), std::string(button) == c.shownButton) << button;
        EXPECT_EQ(textOf("epicBossName"), "Green Dragon");
        EXPECT_EQ(textOf("epicBossHpText"), "35.00K / 70.00K HP");
        EXPECT_FLOAT_EQ(element<UiSlider>("epicBossHpSlider").value, 0.5f);
        EXPECT_EQ(textOf("epicBossNumKilledText"), "Epic Bosses killed: 8");
        if (c.summonText) {
            EXPECT_EQ(label("epicBossSummonButton"), c.summonText);
            EXPECT_EQ(element<UiButton>("epicBossSummonButton").interactable,
                      std::string(c.summonText) == "Summon Boss!");
        }
        press("epicBossPanelCloseButton");
    }
}

TEST_F(EpicBossTest, ABossSummonedWithATenthOfItsHealthKeepsItAndItsKillBringsTheNextBossWhole) {
    connect(true);
    const double maxHp = game().calcEpicBossMaxHp();
    game().epicBossHp = maxHp * 0.1;
    game().auraLvl5 = 5;
    press("epicBossImage");
    press("epicBossSummonButton");
    EXPECT_FALSE(shown(ui().epicBossPanel));
    EXPECT_TRUE(shown(ui().epicBossIncomingPanel));
    // 4 hours less 10 % for the aura.
    EXPECT_EQ(game().epicBossNextTime, "2026-03-04 19:06:00");
    Enemy* boss = liveBoss();
    ASSERT_NE(boss, nullptr);
    run(3.5f);  // it waits 3 s before it walks
    EXPECT_TRUE(boss->isInGameArea);
    EXPECT_EQ(boss->currHp, maxHp * 0.1);
    EXPECT_EQ(boss->maxHp, maxHp);

    boss->takeDamage(1000, false, nullptr, false, false);
    EXPECT_EQ(game().epicBossHp, maxHp * 0.1 - 1000);

    // Through to the end of the path: gone, no defeat, its health kept for the next summon.
    boss->onPathNum = static_cast<int>(boss->path().size());
    frame();
    EXPECT_EQ(liveBoss(), nullptr);
    EXPECT_FALSE(shown(ui().defeatPanel));
    EXPECT_EQ(game().epicBossHp, maxHp * 0.1 - 1000);

    game().epicBossNextTime = "";
    connect(true);  // the summon's time check found no backend here
    press("epicBossImage");
    press("epicBossSummonButton");
    boss = liveBoss();
    ASSERT_NE(boss, nullptr);
    run(3.5f);
    EXPECT_EQ(boss->currHp, maxHp * 0.1 - 1000);
    kill(*boss);
    EXPECT_EQ(game().statEpicBossesKilled, 1);
    EXPECT_EQ(game().leadEpicBossKills, 1);
    EXPECT_EQ(game().epicBossNum, 1);
    EXPECT_EQ(game().epicBossHp, maxHp);
    EXPECT_TRUE(shown(ui().chestDropHuge));

    game().epicBossNextTime = "";
    connect(true);  // the summon's time check found no backend here
    press("epicBossImage");
    EXPECT_EQ(textOf("epicBossName"), "Blue Crystal Keeper");
    EXPECT_FLOAT_EQ(element<UiSlider>("epicBossHpSlider").value, 1.0f);
}

class BountyTest : public ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        game().statHighestWave = 500;
        game().baseHpAtHighestWave = 1000;
        game().bountyEnemy = 1;
        game().bountyCurrHp = 40000;
        game().bountyMaxHp = 100000;
    }
    std::vector<const char*> shownParts() {
        std::vector<const char*> parts;
        for (const char* name : {"bountyNotHighEnoughWave", "bountyNotConnected", "bountyReadyToPlay",
                                 "bountyReadyToPlaySpawnsRemNo", "bountyReadyToPlaySpawnCover",
                                 "bountyReadyToPlaySpawnsRem", "bountyReadyToPlayActiveCover"})
            if (element(name).activeSelf()) parts.push_back(name);
        return parts;
    }
    Enemy* liveBoss() {
        for (Enemy* e : enemies().listCurrEnemies)
            if (e->isBountyBoss) return e;
        return nullptr;
    }
};

TEST_F(BountyTest, ThePanelShowsWhyNoBountyCanBeHuntedOrTheBountyItself) {
    game().bountyStatus = 0;  // the server's time is not known yet
    press("bountyImage");
    EXPECT_FALSE(shown(ui().bountyPanel));

    game().bountyStatus = 1;
    press("bountyImage");
    EXPECT_EQ(shownParts(), std::vector<const char*>{"bountyNotHighEnoughWave"});
    press("bountyPanelCloseButton");

    game().bountyStatus = 4;
    press("bountyImage");
    EXPECT_EQ(shownParts(), std::vector<const char*>{"bountyNotConnected"});
    press("bountyPanelCloseButton");

    game().bountyStatus = 3;
    game().bountySpawns = 2;
    press("bountyImage");
    EXPECT_EQ(shownParts(), (std::vector<const char*>{"bountyReadyToPlay", "bountyReadyToPlaySpawnsRem"}));
    EXPECT_EQ(textOf("bountyBossNameText"), "Scourgemaw");
    EXPECT_EQ(textOf("bountyBossSkillText"), "Skill: Evade");
    EXPECT_EQ(textOf("bountyBossHpText"), "40.00K / 100.00K HP");
    EXPECT_FLOAT_EQ(element<UiSlider>("bountyHpSlider").value, 0.4f);
    EXPECT_EQ(textOf("bountySpawnsRemText"), "剩余生产数量: 2");
}

TEST_F(BountyTest, AtWaveFiveHundredThreeSpawnsCost2500BlueprintsAnd2500Gems) {
    game().bountyStatus = 3;
    game().bountySpawns = 0;
    game().resBps = 2500;
    game().resGems = 2499;
    press("bountyImage");
    EXPECT_EQ(shownParts(), (std::vector<const char*>{"bountyReadyToPlay", "bountyReadyToPlaySpawnsRemNo",
                                                      "bountyReadyToPlaySpawnCover"}));
    EXPECT_EQ(textOf("bountySpawnBpCostText"), "2.50K");
    EXPECT_EQ(textOf("bountySpawnGemCostText"), "2.50K");
    EXPECT_FALSE(element<UiButton>("spawnsBuyButton").interactable);
    EXPECT_EQ(element<UiText>("bountySpawnBpCostText").color, UIManager::colorGreyDark);
    press("spawnsBuyButton");
    EXPECT_EQ(game().bountySpawns, 0) << "a disabled button does nothing";

    press("bountyPanelCloseButton");
    game().resGems = 2500;
    press("bountyImage");
    EXPECT_TRUE(element<UiButton>("spawnsBuyButton").interactable);
    EXPECT_EQ(element<UiText>("bountySpawnGemCostText").color, UIManager::colorGreen);
    press("spawnsBuyButton");
    EXPECT_EQ(game().bountySpawns, 3);
    EXPECT_EQ(game().resBps, 0);
    EXPECT_EQ(game().resGems, 0);
    EXPECT_EQ(ui().resGemsText->text, "0");
    EXPECT_EQ(shownParts(), (std::vector<const char*>{"bountyReadyToPlay", "bountyReadyToPlaySpawnsRem"}));
}

TEST_F(BountyTest, ASpawnedBountyKeepsItsHealthAndItsKillPaysKeysAndDrawsTheNext) {
    game().bountyStatus = 3;
    game().bountySpawns = 2;
    game().generalTree7 = 2;
    game().resSps = 5;
    press("bountyImage");
    press("bountySpawnButton");
    EXPECT_FALSE(shown(ui().bountyPanel));
    EXPECT_TRUE(shown(ui().bountyBossIncomingPanel));
    EXPECT_EQ(game().bountySpawns, 1);
    EXPECT_TRUE(game().bountyIsSpawned);
    Enemy* boss = liveBoss();
    ASSERT_NE(boss, nullptr);
    run(3.5f);
    EXPECT_EQ(boss->currHp, 40000);
    EXPECT_EQ(boss->maxHp, 100000);
    EXPECT_EQ(boss->skillNum, 2);

    press("bountyImage");  // while it is on the field, no second one
    EXPECT_TRUE(element("bountyReadyToPlayActiveCover").activeSelf());
    EXPECT_FALSE(element<UiButton>("bountySpawnButton").interactable);
    press("bountyPanelCloseButton");

    // Through to the end: gone without a defeat, its health kept.
    boss->currHp = 25000;
    game().bountyCurrHp = 25000;
    boss->onPathNum = static_cast<int>(boss->path().size());
    frame();
    EXPECT_EQ(liveBoss(), nullptr);
    EXPECT_FALSE(game().bountyIsSpawned);
    EXPECT_FALSE(shown(ui().defeatPanel));
    EXPECT_EQ(game().bountyCurrHp, 25000);

    press("bountyImage");
    press("bountySpawnButton");
    boss = liveBoss();
    ASSERT_NE(boss, nullptr);
    run(3.5f);
    EXPECT_EQ(boss->currHp, 25000);
    boss->skillNum = 0;  // no evasion for the killing blow
    kill(*boss);
    EXPECT_EQ(game().resSps, 5 + 3);
    EXPECT_FALSE(game().bountyIsSpawned);
    EXPECT_EQ(game().bountySpawns, 0);
    EXPECT_GE(game().bountyCurrHp, 75 * 1000.0);
    EXPECT_EQ(game().bountyCurrHp, game().bountyMaxHp);
}

TEST(BountySpawnCost, TwentyFiveBlueprintsAWaveLessTenThousand) {
    EXPECT_EQ(bountySpawnCost(500), 2500);
    EXPECT_EQ(bountySpawnCost(1000), 15000);
}

}  // namespace
}  // namespace hr
