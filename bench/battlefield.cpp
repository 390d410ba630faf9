// One frame of the battlefield at the loads the game reaches: a full wave and a full orc horde
// walking, then the same with twenty heroes firing. Nothing is drawn, as in a headless run.
// Reported as nanoseconds per frame and as simulated seconds per wall-clock second at 30 frames
// per simulated second.

#include <benchmark/benchmark.h>

#include "FullField.h"
#include "platform/scene/Camera.h"

namespace hr::bench {
namespace {

void runFrames(benchmark::State& state, int heroes) {
    FullField field(heroes);
    Camera::main->enabled = false;  // no screen: nothing is placed on one
    for (auto _ : state) field.step();
    state.counters["sim_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(field.frames()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(EnemyManager::Instance->listCurrEnemies.size());
    if (UIManager::Instance->defeatPanel->activeSelf())
        state.SkipWithError("an enemy reached the end of the path");
}

void BM_FrameWaveAndHordeWalking(benchmark::State& state) {
    runFrames(state, 0);
}
BENCHMARK(BM_FrameWaveAndHordeWalking)->Apply(fixedFrames);

void BM_FrameFullLoad(benchmark::State& state) {
    runFrames(state, 20);
}
BENCHMARK(BM_FrameFullLoad)->Apply(fixedFrames);

}  // namespace
}  // namespace hr::bench
