// One frame of the real game scene at full load, drawn at 1280 x 720 by SDL's software renderer
// on one core: the dungeon with its path and slots, 20 heroes firing, a late wave of 31 enemies
// and 25 horde orcs walking with their health bars, armour, shields and status markers,
// projectiles, damage numbers, coins, the HUD, and (in the second run) the upgrade menu over
// the field. Only the drawing is timed; the frame of play before it is not. Goal: under 8 ms.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/sdl/hr_bench_sdl_render
//   HR_BENCH_PNG=frame.png ... also saves the last frame drawn
//   HR_BENCH_FRAMES=N ... draws exactly N frames, for counting instructions under callgrind

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../FullField.h"
#include "DrawFrames.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextTextures.h"
#include "ui/UIManager.h"

namespace hr::bench {
namespace {

// Twenty heroes after a couple of seconds of play: shots in the air, numbers floating, effects on.
std::unique_ptr<FullField> playedField() {
    auto field = std::make_unique<FullField>(20);
    for (int i = 0; i < 60; ++i) field->step();
    return field;
}

void BM_RenderGameFrameFullLoad(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    auto field = playedField();
    drawFrames(state, *field);
}
BENCHMARK(BM_RenderGameFrameFullLoad)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

void BM_RenderGameFrameFullLoadWithUpgradeMenu(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    auto field = playedField();
    field->openUpgradeMenu();
    drawFrames(state, *field);
}
BENCHMARK(BM_RenderGameFrameFullLoadWithUpgradeMenu)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

}  // namespace
}  // namespace hr::bench
