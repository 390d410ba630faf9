// The full-load frame of the battlefield (a full wave, a full orc horde, twenty heroes firing)
// with the four power-spell boosts running all the time and a Rain of Fire landing on every
// enemy once a second. Nothing is drawn, as in a headless run. Reported as nanoseconds per frame
// and as simulated seconds per wall-clock second at 30 frames per simulated second.

#include <benchmark/benchmark.h>

#include "FullField.h"
#include "combat/PowerSpells.h"
#include "platform/scene/Camera.h"

namespace hr::bench {
namespace {

constexpr int kFramesPerSecond = 30;

void BM_FrameFullLoadWithPowerSpells(benchmark::State& state) {
    FullField field(20);
    Camera::main->enabled = false;  // no screen: nothing is placed on one
    GameManager& g = *GameManager::Instance;
    UIManager& ui = *UIManager::Instance;
    g.resLvlSkill1 = 10;
    g.resLvlSkill2 = g.resLvlSkill4 = g.resLvlSkill7 = g.resLvlSkill8 = 10;
    // The boosts never run out.
    g.skillActive2 = g.skillActive4 = g.skillActive7 = g.skillActive8 = 1e9f;
    int64_t strikes = 0;
    for (auto _ : state) {
        if (field.frames() % kFramesPerSecond == 0) {
            ui.useSkillRainOfFire();
            ++strikes;
        }
        field.step();
    }
    state.counters["sim_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(field.frames()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(EnemyManager::Instance->listCurrEnemies.size());
    state.counters["strikes"] = static_cast<double>(strikes);
    if (ui.defeatPanel->activeSelf()) state.SkipWithError("an enemy reached the end of the path");
    if (g.skillActive2 <= 0) state.SkipWithError("a boost ran out");
}
BENCHMARK(BM_FrameFullLoadWithPowerSpells)->Apply(fixedFrames);

}  // namespace
}  // namespace hr::bench
