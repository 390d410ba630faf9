// The special modes' screens rendered offscreen, as a player sees them, in Chinese and English:
// the main screen's bar of mode buttons in its different looks, and each mode's panel in its
// states. The PNGs go to the build folder (tests/sdl/screenshots).

#include <gtest/gtest.h>

#include <string>

#include "core/LoginManager.h"
#include "platform/Show.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "sdl/ScreenShooter.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"
#include "ui/ModeButtons.h"

namespace hr {
namespace {

// Puts the game into a chosen state by writing its fields, opens a panel through the ui() handlers
// or show(), and hands it to shootBoth(), which checks and shoots the English form and then shoots
// the Chinese one. SetUp() gives the tests a common late game, and each test changes just the
// values its looks depend on. shootBoth() ends in Chinese, so the next state is set up in that
// language.
class ModeScreens : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        login = scene->createObject("Login Manager")->addComponent<LoginManager>();
        login->isConnectedPlayfab = true;
        // A fixed clock keeps the waiting times the same on each run: against the boss time of
        // 17:02 set further down, 15:30 leaves 1 hour 32 minutes.
        game().currTime = *DateTime::fromCivil(2026, 3, 4, 15, 30, 0);
        game().statHighestWave = 2600;
        // Stays 90 waves under maxBossRushWave, so the boss rush panel first opens below its
        // limit; the test later raises this to 1300 to reach it.
        game().onWaveNum = 1210;
        game().maxBossRushWave = 1300;
        game().baseHpAtHighestWave = 4.5e9;
        game().epicBossHp = game().calcEpicBossMaxHp() * 0.37;
        game().resBps = 80000;
        game().resGems = 41000;
        ui().updateResourcePanel();
        ui().updateWavePanel();
    }
    void TearDown() override {
        testsupport::useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }

    UiElement& element(const std::string& name) {
        UiElement* e = scene->findComponent<UiCanvas>()->find(name);
        if (!e) ADD_FAILURE() << "no element " << name;
        return *e;
    }

    // The screen in both languages; in English every text of `screen` has its English form.
    void shootBoth(const std::string& file, const std::string& screen) {
        run(0.1f);
        testsupport::useShippedCatalogue(Language::English);
        const auto missing = testsupport::textsWithoutEnglish(element(screen));
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(missing.empty()) << file << ": " << missing.size()
                                     << " texts without English, the first: " << missing.front();
        shooter.shoot(*scene, file + "-en.png");
        testsupport::useShippedCatalogue(Language::Chinese);
        shooter.shoot(*scene, file + ".png");
    }

    testsupport::ScreenShooter shooter;
    LoginManager* login = nullptr;
};

TEST_F(ModeScreens, TheModeButtonsStandClearOfTheOtherPanels) {
    ModeButtons& mb = ModeButtons::instance();
    mb.challengeMap.showReady();
    // The waits are written in seconds: 3 h 25 min is 12,300 here, and the tournament's 86400 +
    // 7200 is one day and two hours.
    mb.epicBoss.showWaiting(3 * 3600 + 25 * 60);
    mb.bounty.showClaim();
    mb.bounty.showNoticeDot(true);
    mb.tournament.showRunning(86400 + 7200);
    ui().bossRushActive = 10;
    ui().updateBossRushButton();
    game().orcHordeActiveTime = 21;
    run(1.0f);
    shootBoth("mode-buttons", "modeButtons");

    const UiRect bar = element("modeButtonList").rect();
    for (const char* other :
         {"resourcePanel", "wavePanel", "skillButtonList", "tut1MainMenuButtonParent", "giftButton"}) {
        const UiRect r = element(other).rect();
        // Two rectangles overlap when each starts before the other ends, on both axes. The
        // comparisons are strict, so a bar ending at x = 300 beside a panel starting at 300 counts
        // as clear.
        const bool overlap = bar.x < r.x + r.width && r.x < bar.x + bar.width && bar.y < r.y + r.height &&
                             r.y < bar.y + bar.height;
        EXPECT_FALSE(overlap) << "the mode buttons overlap " << other;
    }
    EXPECT_LE(bar.x + bar.width, 1280.0f);
}

TEST_F(ModeScreens, BossRushAndOrcHordePanels) {
    ui().bossRushActive = 25;
    ui().updateBossRushButton();
    ui().clickedOpenBossRushPanel();
    shootBoth("mode-boss-rush", "bossRushPanel");
    show(ui().bossRushPanel, false);
    game().onWaveNum = 1300;  // at the limit
    ui().clickedOpenBossRushPanel();
    shootBoth("mode-boss-rush-at-limit", "bossRushPanel");
    show(ui().bossRushPanel, false);

    game().statOrcHordeKills = 12345;
    game().orcHordeNextTime = 754;
    ui().clickedOpenOrcHordePanel();
    shootBoth("mode-orc-horde", "orcHordePanel");
}

TEST_F(ModeScreens, ChallengeMapPanelPlacingAndResult) {
    game().challengeMapKillRecord = 1834;
    ui().clickedOpenChallengeMapPanel();
    shootBoth("mode-challenge-map", "challengeMapPanel");

    ui().clickedPlayChallengeMap();
    run(5.2f);
    int slot = 0;
    // slot is tested before ++slot, so the first three non-exotic towers go to slots 1, 2 and 3
    // and the rest are passed over.
    for (Tower* h : towers().listTowers)
        if (!h->subClass->isExoticTower && slot < 3) place(h->subClass->towerID, ++slot);
    towers().upgradeTowerMenu->setActive(false);
    towers().activeTower = nullptr;
    towers().updateRangeCircle();
    shootBoth("mode-challenge-map-placing", "challengeMapScreens");

    // 178 more than the record of 1834, and set before endChallengeMap() so that the run ends with
    // this count.
    enemies().challengeKills = 2012;
    ui().endChallengeMap();
    shootBoth("mode-challenge-map-result", "challengeMapDefeatPanel");
}

TEST_F(ModeScreens, EpicBossAndBountyPanels) {
    game().epicBossNum = 3;
    game().statEpicBossesKilled = 9;
    game().epicBossNextTime = "2026-03-04 17:02:00";
    show(ui().epicBossPanel, true);
    shootBoth("mode-epic-boss", "epicBossPanel");
    show(ui().epicBossPanel, false);

    game().bountyStatus = 3;
    game().bountyEnemy = 2;
    game().bountyMaxHp = 4.5e11;
    game().bountyCurrHp = 3.1e11;
    game().bountySpawns = 1;
    ui().clickedBountyButton();
    shootBoth("mode-bounty", "bountyPanel");
    show(ui().bountyPanel, false);

    // The status stays 3 and only the spawns drop from 1 to 0, which gives the panel its buying
    // look.
    game().bountySpawns = 0;
    ui().clickedBountyButton();
    shootBoth("mode-bounty-buy", "bountyPanel");
    show(ui().bountyPanel, false);

    game().bountyStatus = 1;
    ui().clickedBountyButton();
    shootBoth("mode-bounty-locked", "bountyPanel");
}

}  // namespace
}  // namespace hr
