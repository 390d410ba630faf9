// Boss rush and the orc horde, from their icons on the main screen to what they do to the run.

#include <gtest/gtest.h>

#include "combat/GoldDrop.h"
#include "modes/BossRushModePanel.h"
#include "modes/ModesFixture.h"
#include "modes/OrcHordePanel.h"
#include "platform/Show.h"
#include "ui/ModeButtons.h"

namespace hr {
namespace {

// Covers two modes: boss rush, which jumps several waves at a time up to a limit, and the orc
// horde, which runs on an active clock followed by a cooldown. Tests set the run's fields, press
// icons and panel buttons by name, and let time pass with run where the clocks matter. The icon on
// the main screen, the open panel and the game state are checked together, since one press has to
// change all of them.
class BossRushTest : public ModesFixture {};

TEST_F(BossRushTest, TheIconTellsWhetherBossRushIsOnReadyOrUnavailable) {
    struct Case {
        int highestWave, wave, limit, active;
        const char* caption;
        Color textColor, iconColor;
        int activeAfter;
    };
    const Color white = UIManager::colorWhite, faded = UIManager::colorWhiteFaded;
    // The cases stand on both sides of each boundary: highest wave 99 against 100, and the current
    // wave below, at and past the limit.
    for (const Case& c : {
             Case{99, 20, 40, 0, "暂无", white, faded, 0},
             Case{100, 20, 40, 0, "准备!", UIManager::colorYellow, white, 0},
             Case{800, 20, 40, 10, "Active", UIManager::colorGreen, white, 10},
             // At the limit boss rush switches itself off, and cannot be switched on again.
             Case{800, 40, 40, 10, "暂无", white, faded, 0},
             Case{800, 60, 40, 0, "暂无", white, faded, 0},
         }) {
        // All four inputs are written anew for each case, because the update itself can change
        // bossRushActive.
        game().statHighestWave = c.highestWave;
        game().onWaveNum = c.wave;
        game().maxBossRushWave = c.limit;
        ui().bossRushActive = c.active;
        ui().updateBossRushButton();
        EXPECT_EQ(ui().bossRushText->text, c.caption) << c.highestWave << " " << c.wave;
        EXPECT_EQ(ui().bossRushText->color, c.textColor) << c.highestWave << " " << c.wave;
        EXPECT_EQ(ui().bossRushImage->color, c.iconColor);
        EXPECT_EQ(ui().bossRushImage1->color, c.iconColor);
        EXPECT_EQ(ui().bossRushActive, c.activeAfter);
    }
}

TEST_F(BossRushTest, AtExactlyWaveOneHundredTheFirstJumpOpensAndIsSwitchedFromThePanel) {
    // The lowest record that unlocks anything: the jump of 5 opens while 10, 25 and 50 stay
    // locked.
    game().statHighestWave = 100;
    game().onWaveNum = 12;
    game().maxBossRushWave = 150;
    press("bossRushImage");
    ASSERT_TRUE(shown(ui().bossRushPanel));
    EXPECT_EQ(textOf("activeUntilWaveText"), "可激活至 <color=blue>150 波</color>");
    EXPECT_TRUE(element("bossRushButton5").activeInHierarchy());
    EXPECT_FALSE(element("bossRushLock5").activeInHierarchy());
    for (const char* locked : {"bossRushLock10", "bossRushLock25", "bossRushLock50"})
        EXPECT_TRUE(element(locked).activeInHierarchy()) << locked;
    EXPECT_FALSE(element("bossRushButton10").activeInHierarchy());
    EXPECT_EQ(label("bossRushButton5"), "激活");
    EXPECT_FALSE(element("bossRushSelectionBg").activeSelf());

    press("bossRushButton5");
    // bossRushActive holds the size of the chosen jump, and zero means off.
    EXPECT_EQ(ui().bossRushActive, 5);
    EXPECT_EQ(label("bossRushButton5"), "活跃");
    // The caption is the button's first child. The cast gives null if that child is no UiText, and
    // the test would then crash rather than fail.
    EXPECT_EQ(dynamic_cast<UiText*>(element("bossRushButton5").child(0))->color, UIManager::colorYellow);
    EXPECT_TRUE(element("bossRushSelectionBg").activeSelf());
    // The highlight is shared by the jumps and moves to the chosen one, here the button for 5.
    EXPECT_EQ(element("bossRushSelectionBg").position.x, -210);
    EXPECT_EQ(ui().bossRushText->text, "Active");

    press("bossRushButton5");  // the active jump pressed again switches boss rush off
    EXPECT_EQ(ui().bossRushActive, 0);
    EXPECT_EQ(label("bossRushButton5"), "激活");
    EXPECT_EQ(ui().bossRushText->text, "准备!");

    press("bossRushPanelCloseButton");
    EXPECT_FALSE(shown(ui().bossRushPanel));
}

TEST_F(BossRushTest, BelowWaveOneHundredThePanelSaysSoAndPastTheLimitOffersNothing) {
    game().statHighestWave = 99;
    game().onWaveNum = 10;
    game().maxBossRushWave = 40;
    press("bossRushImage");
    EXPECT_EQ(textOf("activeUntilWaveText"), "你的最大波数必须至少使用 <color=blue>100</color> 次Boss冲刺.");
    EXPECT_TRUE(element("bossRushLock5").activeInHierarchy());

    // Hiding and showing the panel makes it fill itself again from the changed fields.
    show(ui().bossRushPanel, false);
    // A record this high would unlock the jumps, so the limit alone hides them: wave 40 has
    // reached the limit of 40.
    game().statHighestWave = 9000;
    game().onWaveNum = 40;
    show(ui().bossRushPanel, true);
    EXPECT_TRUE(element("pastMaxWaveObj").activeInHierarchy());
    // Past the limit neither buttons nor locks nor titles remain; the smallest and the largest
    // jump stand for the rest.
    for (const char* hidden : {"bossRushButton5", "bossRushButton50", "bossRushLock5", "bossRushTitle50"})
        EXPECT_FALSE(element(hidden).activeInHierarchy()) << hidden;
}

TEST_F(BossRushTest, TheJumpFromWave148StopsAtTheLimitOf150AndSwitchesItselfOff) {
    game().statHighestWave = 400;
    game().onWaveNum = 148;
    game().maxBossRushWave = 150;
    // The health must fit wave 148 before the jump, since the result is compared with the health
    // worked out directly for wave 150.
    game().baseEnemyHp = game().calcNewEnemyHp(10, 1, 148);
    ui().bossRushActive = 5;
    game().completedWave();
    // 148 + 5 would be 153; the limit cuts it to 150, and the health follows the wave actually
    // reached.
    EXPECT_EQ(game().onWaveNum, 150);
    EXPECT_EQ(game().baseEnemyHp, game().calcNewEnemyHp(10, 1, 150));
    EXPECT_EQ(ui().bossRushActive, 0);
    EXPECT_EQ(ui().bossRushText->text, "暂无");
}

TEST_F(BossRushTest, APrestigeSwitchesBossRushOffAndSetsTheNewLimit) {
    place(111, 1);
    game().statHighestWave = 700;
    game().onWaveNum = 600;
    ui().bossRushActive = 10;
    ui().doPrestige();
    EXPECT_EQ(ui().bossRushActive, 0);
    // Half of wave 600, where the run stood. Half of the record of 700 would be 350.
    EXPECT_EQ(game().maxBossRushWave, 300);
    // Ready also shows that the wave went back below the new limit: at wave 600 the icon would
    // read as unavailable.
    EXPECT_EQ(ui().bossRushText->text, "准备!");
}

class OrcHordeTest : public ModesFixture {};

TEST_F(OrcHordeTest, AHordeRunsThirtySecondsThenWaits960SecondsWithAuraTwelveAtTen) {
    place(111, 1);
    // Must be set before the horde is started, because the press on the play button fixes the
    // length of the wait.
    game().auraLvl12 = 10;
    game().statOrcHordeKills = 1234;
    press("orcHordeImage");
    ASSERT_TRUE(shown(ui().orcHordePanel));
    EXPECT_EQ(textOf("orcHordeKillsText"), "兽人部落击杀: 1,234");
    EXPECT_EQ(label("orcHordePlayButton"), "生成部落!");
    EXPECT_TRUE(element<UiButton>("orcHordePlayButton").interactable);

    press("orcHordePlayButton");
    EXPECT_FALSE(shown(ui().orcHordePanel));
    EXPECT_TRUE(shown(ui().orcHordeIncomingPanel));
    // Both clocks are set by the same press, but the 960 seconds stand still while the 30 run
    // down.
    EXPECT_EQ(game().orcHordeActiveTime, 30);
    EXPECT_EQ(game().orcHordeNextTime, 960);
    EXPECT_EQ(ui().orcHordeText->text, "30s");
    EXPECT_EQ(ui().orcHordeText->color, UIManager::colorGreen);

    run(5.0f);
    EXPECT_GT(enemies().orcsInPlay, 0);
    ASSERT_FALSE(enemies().listCurrEnemies.empty());
    EXPECT_TRUE(enemies().listCurrEnemies.front()->isOrcHorde);
    press("orcHordeImage");
    EXPECT_EQ(label("orcHordePlayButton"), "已激活");
    EXPECT_FALSE(element<UiButton>("orcHordePlayButton").interactable);
    // Closed so that the later press on the icon opens the panel afresh, with the caption for the
    // cooldown.
    show(ui().orcHordePanel, false);

    // The cooldown counts only once the 30 active seconds are over.
    run(25.0f);
    // 5 + 25 seconds have used up the active time, and the wait is still whole.
    EXPECT_EQ(game().orcHordeActiveTime, 0);
    EXPECT_EQ(game().orcHordeNextTime, 960);
    run(10.0f);
    // 960 - 10 = 950 seconds, which is 15 × 60 + 50 and so reads 15m 50s.
    EXPECT_EQ(game().orcHordeNextTime, 950);
    EXPECT_EQ(ui().orcHordeText->text, "15m 50s");
    EXPECT_EQ(ui().orcHordeImage->color, UIManager::colorWhiteFaded);
    press("orcHordeImage");
    EXPECT_EQ(label("orcHordePlayButton"), "等待... 15m 50s");
    EXPECT_FALSE(element<UiButton>("orcHordePlayButton").interactable);
    EXPECT_EQ(dynamic_cast<UiText*>(element("orcHordePlayButton").child(0))->color, UIManager::colorGreyDark);

    // Shortens the wait to its last second; the two seconds that follow carry the clock past zero.
    game().orcHordeNextTime = 1;
    run(2.0f);
    EXPECT_EQ(ui().orcHordeText->text, "开始!");
    EXPECT_EQ(label("orcHordePlayButton"), "生成部落!");  // the open panel follows the clock
}

TEST_F(OrcHordeTest, AHordeOrcKilledCountsAndDropsHordeGold) {
    Enemy& orc = enemyAt(3, 100);
    // enemyAt places an enemy outside the horde's own spawning, so the mark and the count of orcs
    // in play are set by hand. The kill then has a count to bring back to zero.
    orc.isOrcHorde = true;
    enemies().orcsInPlay = 1;
    kill(orc);
    EXPECT_EQ(game().statOrcHordeKills, 1);
    EXPECT_EQ(game().leadOrcHordeKills, 1);
    EXPECT_EQ(enemies().orcsInPlay, 0);
    bool hordeGold = false;
    // The pool also holds coins not in use, so a drop counts only if it is active and marked as
    // the horde's.
    for (GameObject* coins : ui().goldDropPool)
        if (coins->activeSelf() && coins->getComponent<GoldDrop>()->isOrcHorde) hordeGold = true;
    EXPECT_TRUE(hordeGold);
}

TEST_F(OrcHordeTest, NothingOpensBeforeTheTutorialEnds) {
    // A tutorial step before the end. The handlers are called directly, so the refusal has to come
    // from them and not from a hidden icon.
    DataManager::Instance->onTutNum = 5;
    ui().clickedOpenOrcHordePanel();
    ui().clickedOpenBossRushPanel();
    ui().clickedOpenChallengeMapPanel();
    EXPECT_FALSE(shown(ui().orcHordePanel));
    EXPECT_FALSE(shown(ui().bossRushPanel));
    EXPECT_FALSE(shown(ui().challengeMapPanel));
}

TEST_F(OrcHordeTest, TheBarFillsTheModeButtonsAndLetsThemGoWithItsScene) {
    ModeButtons& mb = ModeButtons::instance();
    EXPECT_EQ(mb.bounty.icons.front(), ui().bountyImage);
    EXPECT_EQ(mb.tournament.icons.front(), ui().tournamentImage);
    EXPECT_EQ(mb.challengeMap.icons.front(), ui().challengeMapImage);
    EXPECT_EQ(mb.epicBoss.icons.front(), ui().epicBossImage);
    EXPECT_EQ(mb.orcHorde.text, ui().orcHordeText);
    // Boss rush has two icons to paint, which is why icons is a list and not a single pointer.
    EXPECT_EQ(mb.bossRush.icons.size(), 2u);
    EXPECT_NE(mb.bounty.noticeDot, nullptr);
    for (const ModeButton* b :
         {&mb.bounty, &mb.tournament, &mb.challengeMap, &mb.epicBoss, &mb.orcHorde, &mb.bossRush})
        EXPECT_NE(b->text, nullptr);
    // ModeButtons outlives the scene while its icons do not. The lists must be emptied when the
    // scene goes, or the next repaint would use destroyed widgets.
    scene.reset();
    EXPECT_TRUE(mb.bounty.icons.empty());
    mb.bounty.showReady();  // nothing left to paint, and no harm done
}

}  // namespace
}  // namespace hr
