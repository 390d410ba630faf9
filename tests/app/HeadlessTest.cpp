// The headless game: a new player's first half hour, and replays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "core/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

// Plays seeded headless games and checks the wave lines they report, the totals in their result
// and the state left in the managers. makeHeadlessGame builds a scene from the seed, then
// runHeadless steps it for the given seconds and passes each line to a callback. The helper
// gathers those lines over thirty minutes and copies the result out only if a pointer is given.
// Its scene ends with it, so tests that read the manager instances hold a scene of their own.
std::vector<std::string> playHalfAnHour(uint32_t seed, HeadlessResult* result = nullptr) {
    std::vector<std::string> lines;
    auto scene = makeHeadlessGame(seed);
    HeadlessOptions options;
    options.seconds = 30 * 60;
    HeadlessResult r = runHeadless(*scene, options, [&](const std::string& line) { lines.push_back(line); });
    if (result) *result = r;
    return lines;
}

TEST(HeadlessGame, ANewPlayerPassesWaveTenInHalfAnHour) {
    HeadlessResult r;
    auto lines = playHalfAnHour(7, &r);
    // First the tutorial, by one tap per step (two for the first unlock, one for the agreement).
    EXPECT_GE(r.tutorialSeconds, 0);
    EXPECT_LT(r.tutorialSeconds, 30);
    EXPECT_EQ(r.tutorialTaps, 11);
    EXPECT_GT(r.highestWave, 10);
    EXPECT_GT(r.kills, 100);
    EXPECT_EQ(r.frames, 30 * 60 * 30);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("wave     1  hp 10 (10)", 0), 0u) << lines.front();
}

TEST(HeadlessGame, EachWaveLineTellsTheHealthTheWavePanelShowedWhileTheWaveRan) {
    auto scene = makeHeadlessGame(7);
    const UiText& panel = *UIManager::Instance->waveHpText;
    HeadlessOptions oneFrame;
    // Each call below then plays a single frame, so the panel text read just before it is what was
    // on show when a wave line comes out.
    oneFrame.seconds = 1.0 / oneFrame.framesPerSecond;
    std::vector<std::string> lines;
    // The bound of 18000 frames, ten minutes at 30 a second, ends the loop if waves stop coming;
    // the count of lines then fails.
    for (int frame = 0; frame < 30 * 600 && lines.size() < 6; ++frame) {
        const std::string shown = panel.text.substr(0, panel.text.find(' '));  // "10 生命"
        runHeadless(*scene, oneFrame, [&](const std::string& line) {
            lines.push_back(line);
            EXPECT_NE(line.find("(" + shown + ")"), std::string::npos) << line << " / the panel: " << shown;
        });
    }
    EXPECT_EQ(lines.size(), 6u);
}

TEST(HeadlessGame, TheSameSeedPlaysTheSameGame) {
    // Whole lines are compared in order, and the second check shows that the seed matters.
    EXPECT_EQ(playHalfAnHour(42), playHalfAnHour(42));
    EXPECT_NE(playHalfAnHour(42), playHalfAnHour(43));
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST(HeadlessGame, TheAutoPlayerLearnsEquipsAndFiresPowerSpellsAndBuysResearch) {
    auto scene = makeHeadlessGame(11);
    HeadlessOptions options;
    options.seconds = 60 * 60;
    HeadlessResult r = runHeadless(*scene, options, nullptr);
    const GameManager& g = *GameManager::Instance;
    EXPECT_GE(g.resLvlSkill1, 1);
    EXPECT_NE(g.useSkillNum1, 0);
    EXPECT_GT(r.spellCasts[0], 5) << "Rain of Fire";
    EXPECT_EQ(g.statPowerSpellsUsed, r.spellCasts[0] + r.spellCasts[1] + r.spellCasts[2] + r.spellCasts[3] +
                                         r.spellCasts[4] + r.spellCasts[5] + r.spellCasts[6] + r.spellCasts[7]);
    EXPECT_GE(g.resLvlDamage + g.resLvlCritDamage, 1) << "gems go to research";
}

}  // namespace
}  // namespace hr
