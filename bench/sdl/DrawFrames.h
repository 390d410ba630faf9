#pragma once
// Drawing frames of the full battlefield for the benchmarks: each frame of play is stepped
// outside the timing, then drawn at 1280 x 720 by SDL's software renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../FullField.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextTextures.h"

namespace hr::bench {

// HR_BENCH_PNG=FILE also saves the last frame drawn.
inline void drawFrames(benchmark::State& state, FullField& field) {
    Fonts fonts(findCjkFont());
    OffscreenTarget target(1280, 720);
    Renderer renderer(target.renderer(), fonts);
    Scene* scenes[] = {field.scene.get()};
    for (auto _ : state) {
        state.PauseTiming();
        field.step();
        state.ResumeTiming();
        renderer.drawFrame(scenes, field.scene->time());
        target.finish();
    }
    int visuals = 0;
    for (const Visual* v : Visual::all()) visuals += v->gameObject && v->isActiveAndEnabled();
    state.counters["visuals"] = visuals;
    state.counters["enemies"] = static_cast<double>(EnemyManager::Instance->listCurrEnemies.size());
    state.counters["texts made"] = static_cast<double>(renderer.texts().texturesMade());
    if (const char* out = std::getenv("HR_BENCH_PNG")) target.savePng(out);
}

}  // namespace hr::bench
