// The clocks of the running game: played time and what hangs on it, the gold cap, the orc-horde
// and power-spell clocks with the skill bar, the server contacts, the mode delays, the pause
// rule, the back key and the video-ad timers.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/Gold.h"
#include "core/LoginManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Steps the game scene in frames of fixed length and checks the counters that the tick moves. A
// test writes starting values straight into game() and ui(), lets a known number of seconds pass,
// and compares the counters and the screen elements that show them. Some counters follow real
// seconds and others game time, which the speed setting multiplies; many stand still while the
// game is paused or the tutorial is unfinished, so those conditions are set up by hand as well.
class MainTickTest : public GameFixture {
protected:
    // The quit request and the back key are static state that outlives the scene, so they are
    // reset here or the next test would start with them.
    void TearDown() override {
        Application::clearQuitRequest();
        Input::setBackPressed(false);
        GameFixture::TearDown();
    }

    // Frames of half a second: whole seconds come out exactly.
    void halfSeconds(int count) {
        // One half has an exact binary form, so sums of these steps carry no rounding error and
        // the tests can compare floats with EXPECT_EQ.
        for (int i = 0; i < count; ++i) scene->step(0.5f);
    }
    void seconds(int count) { halfSeconds(2 * count); }

    // Screen elements the tick writes, standing in for the main screen's.
    UiImage orcHordeImage;
    UiText orcHordeText;
    // The elements are fixture members, so they outlive every frame that writes to them through
    // these pointers.
    void showOrcHordeClock() {
        ui().orcHordeImage = &orcHordeImage;
        ui().orcHordeText = &orcHordeText;
    }
};

TEST_F(MainTickTest, PlayedTimeCountsWholeSecondsAndKeepsCountingWhileTheDefeatPanelFreezesTheSpells) {
    game().statTimePlayed = 100;
    game().statCurrRunTime = 40;
    game().skillActive2 = 10;
    game().settings2xSpeed = 2.0f;
    // Six frames at double speed: the played time gains 3, not 6, because it ignores the speed,
    // while the spell loses 0.5 x 2 = 1 in each frame.
    seconds(3);
    EXPECT_EQ(game().statTimePlayed, 103);
    EXPECT_EQ(game().statCurrRunTime, 43);
    EXPECT_EQ(game().skillActive2, 4.0f);  // game time: three seconds at double speed

    ui().defeatPanel->setActive(true);
    seconds(2);
    EXPECT_EQ(game().statTimePlayed, 105);
    EXPECT_EQ(game().skillActive2, 4.0f);
}

TEST_F(MainTickTest, GoldAboveTheCapIsCutEveryFrame) {
    // The total is set directly, without going through addGoldPayout, so only the tick's own cap
    // can bring it down.
    game().resGold = 2000000001;
    frame();
    EXPECT_EQ(game().resGold, kGoldLimit);
}

TEST_F(MainTickTest, TheOrcHordeClockCountsOnlyInUnpausedPlayAfterTheTutorial) {
    showOrcHordeClock();
    game().orcHordeActiveTime = 3;
    game().orcHordeNextTime = 125;
    seconds(1);
    EXPECT_EQ(orcHordeText.text, "2s");
    EXPECT_EQ(orcHordeText.color, UIManager::colorGreen);
    EXPECT_EQ(orcHordeImage.color, UIManager::colorWhite);
    // Of the four seconds so far, three use up the active time and only the fourth reaches the
    // cooldown, which goes from 125 to 124.
    seconds(3);  // the horde ends, then the cooldown runs
    EXPECT_EQ(game().orcHordeActiveTime, 0);
    EXPECT_EQ(game().orcHordeNextTime, 124);
    EXPECT_EQ(orcHordeText.text, "2m 4s");
    EXPECT_EQ(orcHordeText.color, UIManager::colorWhite);
    EXPECT_EQ(orcHordeImage.color, UIManager::colorWhiteFaded);

    ui().mainMenu->setActive(true);  // paused
    seconds(5);
    EXPECT_EQ(game().orcHordeNextTime, 124);
    ui().mainMenu->setActive(false);
    // The menu is closed first, so that the unfinished tutorial alone holds the clock.
    DataManager::Instance->onTutNum = 98;
    seconds(5);
    EXPECT_EQ(game().orcHordeNextTime, 124);

    DataManager::Instance->onTutNum = 99;
    // With one second left, two seconds of play bring the counter to zero, where the label changes
    // from a time to the ready text.
    game().orcHordeNextTime = 1;
    seconds(2);
    EXPECT_EQ(orcHordeText.text, "开始!");
    EXPECT_EQ(orcHordeText.color, UIManager::colorYellow);
    EXPECT_EQ(orcHordeImage.color, UIManager::colorWhite);
}

TEST_F(MainTickTest, ATemporaryDoubleSpeedEndsAfterItsSeconds) {
    UiImage speedIcon;
    ui().videoAdSpeedIcon = &speedIcon;
    for (bool ownsDoubleSpeed : {false, true}) {
        // Everything is set again in each pass, because the end of the first pass hides the icon
        // and lowers the speed.
        speedIcon.setActive(true);
        game().iap2xGameSpeed = ownsDoubleSpeed;
        game().iap2xSpeedTemp = 5;
        game().settings2xSpeed = 2.0f;
        seconds(4);
        EXPECT_EQ(game().settings2xSpeed, 2.0f);
        EXPECT_TRUE(speedIcon.activeSelf());
        seconds(1);
        EXPECT_EQ(game().iap2xSpeedTemp, 0);
        // Only a player who does not own double speed drops back to 1.15, the speed of a new
        // record; the icon goes off for both.
        EXPECT_EQ(game().settings2xSpeed, ownsDoubleSpeed ? 2.0f : 1.15f);
        EXPECT_FALSE(speedIcon.activeSelf());
    }
}

TEST_F(MainTickTest, PlayedTimeAdvancesOnlyTheFirstMediumPlayTimeMission) {
    // m4 and m6 both hold the play-time mission, number 1. Only the first of the two slots may
    // gain the seconds, and m5 has another number.
    game().m4Num = 1, game().m5Num = 2, game().m6Num = 1;
    game().m4CurrVal = game().m5CurrVal = game().m6CurrVal = 0;
    seconds(7);
    EXPECT_EQ(game().m4CurrVal, 7);
    EXPECT_EQ(game().m5CurrVal, 0);
    EXPECT_EQ(game().m6CurrVal, 0);
}

TEST_F(MainTickTest, HeroPackOffersCloseWhenTheirPlayTimeIsUsed) {
    for (GameObject* pack : {ui().packStarterButton, ui().packProButton, ui().packEpicButton})
        pack->setActive(true);
    game().statTimePlayed = 10799;
    // This second brings the played time to 10800, three hours: the starter offer is gone by then
    // and the pro offer still stands.
    seconds(1);
    EXPECT_FALSE(ui().packStarterButton->activeSelf());
    EXPECT_TRUE(ui().packProButton->activeSelf());
    game().statTimePlayed = 86399;
    // Now the played time reaches 86400, a full day, which ends the other two offers.
    seconds(1);
    EXPECT_FALSE(ui().packProButton->activeSelf());
    EXPECT_FALSE(ui().packEpicButton->activeSelf());
}

TEST_F(MainTickTest, ASpellRunsItsActiveTimeThenItsCooldownAndTheSkillBarFollows) {
    UiButton button;
    UiImage activeFill, cooldownFill;
    UiText timeText;
    // Index 1 is the bar's second slot, whose spell number is in useSkillNum2. That number is 1,
    // so the slot shows skillActive1 and skillCooldown1; slot and spell numbers differ, so
    // confusing them would show.
    ui().skillButtons[1] = &button;
    ui().skillActiveFills[1] = &activeFill;
    ui().skillCooldownFills[1] = &cooldownFill;
    ui().skillTimeTexts[1] = &timeText;
    game().useSkillNum2 = 1;  // Rain of Fire: 2 s active, 180 s cooldown
    game().skillActive1 = 2;
    game().skillCooldown1 = 180;
    // At speed 1 a frame takes exactly half a second off a spell; the starting speed of 1.15 would
    // spoil the round numbers below.
    game().settings2xSpeed = 1.0f;

    halfSeconds(1);
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(activeFill.activeSelf());
    EXPECT_FALSE(cooldownFill.activeSelf());
    // The fill is the share of time left: 1.5 of 2 seconds.
    EXPECT_EQ(activeFill.fillAmount, 0.75f);
    EXPECT_EQ(timeText.text, "2");  // 1.5 s left, in whole seconds

    halfSeconds(3);  // the effect is over; the cooldown has not moved yet
    EXPECT_EQ(game().skillCooldown1, 180.0f);
    halfSeconds(90);  // 45 s of cooldown
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(activeFill.activeSelf());
    EXPECT_TRUE(cooldownFill.activeSelf());
    // 180 - 45 leaves 135 seconds, and 135 / 180 = 0.75.
    EXPECT_EQ(cooldownFill.fillAmount, 0.75f);
    EXPECT_EQ(timeText.text, "135");

    // Less is left than one frame takes, so the frame must end the cooldown and free the button
    // rather than show a negative time.
    game().skillCooldown1 = 0.25f;
    halfSeconds(1);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(activeFill.activeSelf());
    EXPECT_FALSE(cooldownFill.activeSelf());
    EXPECT_FALSE(timeText.activeSelf());
}

TEST_F(MainTickTest, TheServerIsContactedOnlyWhileConnected) {
    GameObject* loginObject = scene->createObject("Login Manager");
    LoginManager* login = loginObject->addComponent<LoginManager>();
    game().tournActive = true;
    seconds(30);
    EXPECT_EQ(game().timeCheckTimer, 0.0f);
    EXPECT_EQ(game().updateLeaderboardsTimer, 60.0f);

    login->isConnectedPlayfab = true;
    // The statistics timer starts at 60, already full, so the first connected frame sends and sets
    // it to 0. The tournament timer starts at 0 and just gains its half second.
    halfSeconds(1);  // the statistics go at once, then every 60 s
    EXPECT_EQ(game().updateLeaderboardsTimer, 0.0f);
    EXPECT_EQ(game().updateTournLeaderboardsTimer, 0.5f);
    halfSeconds(39);  // 20 s connected: the server time is asked for
    EXPECT_EQ(game().timeCheckTimer, 0.0f);
    // The first connected frame went into the reset, so 39 of the 40 frames count here, while the
    // tournament timer below has all 40.
    EXPECT_EQ(game().updateLeaderboardsTimer, 19.5f);
    EXPECT_EQ(game().updateTournLeaderboardsTimer, 20.0f);
}

TEST_F(MainTickTest, APrestigePendingWithAChallengeMapRunsFirstAndEndsThatFrame) {
    place(111, 1);
    ui().isPrestiging = true;
    ui().isLoadingChallengeMap = true;
    // Nine frames make 4.5 seconds for both delays, and each runs out at 5. The tenth frame
    // belongs to the prestige, so the challenge map needs an eleventh.
    halfSeconds(9);
    EXPECT_TRUE(ui().isPrestiging);
    // Read just before the prestige, which moves on to the next map; after map 4 comes map 0.
    const int map = game().onMapNum;
    halfSeconds(1);
    EXPECT_FALSE(ui().isPrestiging);
    EXPECT_EQ(game().onMapNum, (map + 1) % 5);
    EXPECT_TRUE(ui().isLoadingChallengeMap);
    EXPECT_EQ(ui().loadChallengeMapTimer, 4.5f);  // this frame's half second went to the prestige only
    halfSeconds(1);
    EXPECT_FALSE(ui().isLoadingChallengeMap);
}

TEST_F(MainTickTest, TheGamePausesWhileAnyPausingScreenOrModeIsUp) {
    // Each entry switches one reason to pause on or off, so that each is tried alone.
    const std::array<std::pair<const char*, std::function<void(bool)>>, 10> pausers{{
        {"main menu", [&](bool on) { ui().mainMenu->setActive(on); }},
        {"build menu", [&](bool on) { towers().buildTowerMenu->setActive(on); }},
        {"hero sheet", [&](bool on) { towers().infoTowerMenu->setActive(on); }},
        {"defeat", [&](bool on) { ui().defeatPanel->setActive(on); }},
        {"new player's defeat", [&](bool on) { ui().defeatNewPlayerPanel->setActive(on); }},
        {"video ad", [&](bool on) { ui().isWatchingAd = on; }},
        {"prestige", [&](bool on) { ui().isPrestiging = on; }},
        {"continue", [&](bool on) { ui().isContinuing = on; }},
        {"challenge map start", [&](bool on) { ui().isLoadingChallengeMap = on; }},
        {"challenge map end", [&](bool on) { ui().isEndingChallengeMap = on; }},
    }};
    frame();
    EXPECT_FALSE(ui().gameIsPaused);
    for (const auto& [what, set] : pausers) {
        set(true);
        // gameIsPaused is worked out during a frame, so one must run after each change before the
        // flag is read.
        frame();
        EXPECT_TRUE(ui().gameIsPaused) << what;
        set(false);
        frame();
        EXPECT_FALSE(ui().gameIsPaused) << what;
    }
}

TEST_F(MainTickTest, TheBackKeyClosesTheMainMenuAndOtherwiseQuits) {
    ui().mainMenu->setActive(true);
    Input::setBackPressed(true);
    frame();
    EXPECT_FALSE(ui().mainMenu->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    // The key still counts as pressed. The first frame spent it on the menu; with no menu open,
    // this one asks to quit.
    frame();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainTickTest, VideoAdTimersRunAfterTheTutorialAndTheOfferWaitsForFiveMinutesOfPlay) {
    UiImage dmgIcon, goldIcon;
    ui().videoAdDmgIcon = &dmgIcon;
    ui().videoAdGoldIcon = &goldIcon;
    ui().videoAdDmgBoostTimer = 2;
    ui().videoAdGoldBoostTimer = 5;
    game().statTimePlayed = 200;  // a new player: no offer yet
    // The damage boost ends while the gold boost has 3 seconds left. Played time is still below
    // 300, so the offer's timer keeps its 120.
    seconds(2);
    EXPECT_EQ(ui().videoAdTimer, 120.0f);
    EXPECT_FALSE(dmgIcon.activeSelf());
    EXPECT_TRUE(goldIcon.activeSelf());

    // Enough play time now, but an unfinished tutorial: neither the boost nor the offer's timer
    // may move.
    DataManager::Instance->onTutNum = 98;
    game().statTimePlayed = 300;
    seconds(5);
    EXPECT_EQ(ui().videoAdGoldBoostTimer, 3.0f);
    EXPECT_EQ(ui().videoAdTimer, 120.0f);

    DataManager::Instance->onTutNum = 99;
    seconds(3);
    EXPECT_FALSE(goldIcon.activeSelf());
    EXPECT_EQ(ui().videoAdTimer, 117.0f);
}

}  // namespace
}  // namespace hr
