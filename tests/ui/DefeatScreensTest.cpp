// The defeat screens: what they tell, and their ways on, pressed through the screen.

#include <gtest/gtest.h>

#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"
#include "ui/DefeatPanel.h"

namespace hr {
namespace {

// Reads and presses the defeat screens through the scene's canvas, by element name. The lookups
// dereference the result unchecked, so a name has to exist, and text() needs one that belongs to a
// UiText.
class DefeatScreens : public GameFixture {
  protected:
    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    UiElement& element(std::string_view name) { return *canvas().find(name); }
    UiText& text(std::string_view name) { return static_cast<UiText&>(element(name)); }
    // Clicks the point at the element's centre, as a finger would, instead of calling its handler.
    // A failed ASSERT_TRUE leaves only this helper, and the test goes on.
    void press(std::string_view name) {
        ASSERT_TRUE(element(name).activeInHierarchy()) << name << " is not on screen";
        canvas().click(element(name).rect().center());
    }

    // An enemy walks off the end of the path.
    void defeat() {
        const int last = static_cast<int>(enemies().listUsePath.size()) - 1;
        Enemy& e = enemyAt(last, 100);
        // One past the last waypoint is how an enemy counts as having walked off; the frame after
        // it lets the game notice.
        e.onPathNum = last + 1;
        frame();
    }
};

// One defeat: the wave reached and the best wave so far, with the three texts the panel has to
// show for them.
struct DefeatTextCase {
    int wave, highest;
    const char* waveText;
    const char* highestText;
    const char* continueText;
};

class DefeatTexts : public DefeatScreens, public ::testing::WithParamInterface<DefeatTextCase> {};

TEST_P(DefeatTexts, TellTheWaveTheBestAndWhereAContinueGoes) {
    const DefeatTextCase& c = GetParam();
    // The numbers are set before the panel is activated, and the texts are read with no frame in
    // between, so activating it has to fill them in.
    game().onWaveNum = c.wave;
    game().statHighestWave = c.highest;
    ui().defeatPanel->setActive(true);
    EXPECT_EQ(text("defeatWaveText").text, c.waveText);
    EXPECT_EQ(text("defeatHighestWaveText").text, c.highestText);
    EXPECT_EQ(text("defeatContinueWaveText").text, c.continueText);
}

// Continuing goes back to half the wave, with a half shown rounded up: 101 gives 51, 1234 gives
// 617 and 100 gives 50. Wave 101 beats a best of 100, while 100 only equals it and is not called
// new.
INSTANTIATE_TEST_SUITE_P(Cases, DefeatTexts,
                         ::testing::Values(DefeatTextCase{101, 100, "101", "(新的最高波数!)", "Wave 51"},
                                           DefeatTextCase{1234, 5000, "1,234", "(最高波数是 5,000)",
                                                          "Wave 617"},
                                           DefeatTextCase{100, 100, "100", "(最高波数是 100)", "Wave 50"}));

struct ArtifactTextCase {
    int artNextLvl;
    const char* text;
};

class NextArtifactTexts : public DefeatScreens, public ::testing::WithParamInterface<ArtifactTextCase> {};

TEST_P(NextArtifactTexts, TellWhereTheNextArtifactUnlocks) {
    game().artNextLvl = GetParam().artNextLvl;
    ui().defeatPanel->setActive(true);
    EXPECT_EQ(text("defeatNextArtifactText").text, GetParam().text);
}

// 250 is the last wave that still announces an artifact; from 251 the text says that all are
// unlocked.
INSTANTIATE_TEST_SUITE_P(Cases, NextArtifactTexts,
                         ::testing::Values(ArtifactTextCase{20, "解锁下个神器在<color=yellow> 20 波</color>"},
                                           ArtifactTextCase{250, "解锁下个神器在<color=yellow> 250 波</color>"},
                                           ArtifactTextCase{251, "你已经解锁了所有神器."}));

// With auto restart on, the countdown shown runs from 45 and restarts keeping the heroes when it
// reaches 0; off, it stands still. The panel's own button switches it.
TEST_F(DefeatScreens, TheAutoRestartFiresAfterFortyFiveSecondsOnlyWhenSwitchedOn) {
    // The one hero on the field is what the kept-heroes count at the end refers to.
    place(111, 1);
    game().onWaveNum = 40;
    game().settingsAutoRestart = false;
    defeat();
    ASSERT_TRUE(element("defeatPanel").activeSelf());
    EXPECT_TRUE(element("restartInactivePanel").activeSelf());
    EXPECT_FALSE(element("restartActivePanel").activeSelf());
    EXPECT_EQ(text("restartTimeText").text, "<color=white>自动重新开始</color> 在 <color=yellow>45 秒后</color>");
    // Longer than the whole 45 s countdown, so a timer that ran in spite of the switch would have
    // fired.
    run(60.0f);
    EXPECT_FALSE(ui().isPrestiging) << "switched off: no restart";
    EXPECT_TRUE(ui().defeatPanel->activeSelf());

    press("restartPanelButton");
    EXPECT_TRUE(game().settingsAutoRestart);
    EXPECT_TRUE(element("restartActivePanel").activeSelf());
    // Slightly over ten seconds, so that the tenth step is surely done. The countdown moves in
    // whole seconds: the slider has to stand at 35/45, not at 34.98/45.
    run(10.02f);
    EXPECT_EQ(text("restartTimeText").text, "<color=white>自动重新开始</color> 在 <color=yellow>35 秒后</color>");
    EXPECT_NEAR(static_cast<UiSlider&>(element("restartTimeSlider")).value, 35.0f / 45.0f, 1e-6);
    press("restartPanelButton");  // off: the countdown freezes
    run(20.0f);
    EXPECT_EQ(text("restartTimeText").text, "<color=white>自动重新开始</color> 在 <color=yellow>35 秒后</color>");
    press("restartPanelButton");
    // With the 10.02 s from before, this stops just short of 45 s of running time, and the next
    // 0.2 s passes it. The 20 s spent switched off do not count.
    run(34.9f);
    EXPECT_FALSE(ui().isPrestiging);
    run(0.2f);
    EXPECT_TRUE(ui().isPrestiging) << "the 45th second ran out";
    EXPECT_EQ(ui().keepTowers, 1);
    EXPECT_FALSE(ui().defeatPanel->activeSelf());
    // The restart itself takes about five seconds, and only then is the wave back at 1.
    run(5.1f);
    EXPECT_EQ(game().onWaveNum, 1);
    EXPECT_EQ(towers().numActiveTowers, 1) << "the hero was kept";

    // The next defeat counts from 45 again.
    game().onWaveNum = 40;
    // The first countdown ended at 0, so a second defeat shows whether the panel starts it afresh.
    defeat();
    ASSERT_TRUE(ui().defeatPanel->activeSelf());
    EXPECT_EQ(text("restartTimeText").text, "<color=white>自动重新开始</color> 在 <color=yellow>45 秒后</color>");
}

TEST_F(DefeatScreens, ADefeatShowsTheScreenAndContinueGoesBackHalfTheWaves) {
    place(111, 1);
    game().onWaveNum = 40;
    defeat();
    ASSERT_TRUE(element("defeatPanel").activeSelf());
    press("defeatContinueButton");
    EXPECT_FALSE(ui().defeatPanel->activeSelf());
    EXPECT_FALSE(element("defeatPanel").activeSelf());
    EXPECT_TRUE(ui().isContinuing);

    // The white fade comes up over the seconds before the wave changes.
    auto& fade = static_cast<UiImage&>(element("prestigeWhiteBg"));
    ASSERT_TRUE(fade.activeSelf());
    // The fade is half opaque after 2 s. Together with the 3.1 s below this makes 5.1 s, by which
    // time the wave has changed from 40 to 20 and the fade is gone.
    run(2.0f);
    EXPECT_NEAR(fade.color.a, 0.5f, 0.02f);
    run(3.1f);
    EXPECT_EQ(game().onWaveNum, 20);
    EXPECT_FALSE(fade.activeSelf());
}

TEST_F(DefeatScreens, RestartKeepsTheHeroesOnTheNextMap) {
    place(111, 1);
    game().onWaveNum = 40;
    defeat();
    press("defeatRestartButton");
    EXPECT_TRUE(ui().isPrestiging);
    // 1 means that the heroes stay; the count of active towers below confirms it after the map has
    // changed.
    EXPECT_EQ(ui().keepTowers, 1);
    run(5.1f);
    EXPECT_EQ(game().onMapNum, 1);
    EXPECT_EQ(game().onWaveNum, 1);
    EXPECT_EQ(towers().numActiveTowers, 1);
}

TEST_F(DefeatScreens, ANewPlayerTriesTheSameWaveAgain) {
    place(111, 1);
    // With no prestige yet, a defeat brings up the new player's panel instead of the usual one.
    game().statPrestiges = 0;
    game().onWaveNum = 7;
    defeat();
    ASSERT_TRUE(element("defeatNewPlayerPanel").activeSelf());
    EXPECT_EQ(text("defeatNewPlayerWaveText").text, "7");
    press("restartWaveNewPlayerButton");
    EXPECT_FALSE(ui().defeatNewPlayerPanel->activeSelf());
    EXPECT_FALSE(element("defeatNewPlayerPanel").activeSelf());
    // Right after the press the field may be empty or already refilled, but its first enemy must
    // not be a dead one. The wave's enemies are only required after the next frame.
    EXPECT_TRUE(enemies().listCurrEnemies.empty() || enemies().listCurrEnemies.front()->currHp > 0);
    frame();
    EXPECT_EQ(game().onWaveNum, 7);
    EXPECT_FALSE(enemies().listCurrEnemies.empty()) << "the wave starts again";
}

}  // namespace
}  // namespace hr
