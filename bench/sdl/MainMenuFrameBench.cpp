// One frame of the main menu open over the full battlefield (20 heroes firing, 56 enemies
// walking), drawn at 1280 x 720 by SDL's software renderer on one core, beside one full-canvas
// copy measured in the same run: the floor of any frame. Goal: the menu's frame under 10 times
// the copy and under 4 ms.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/sdl/hr_bench_sdl_menu
//   HR_BENCH_PNG=menu.png ... also saves the last menu frame drawn

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DrawFrames.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SdlSession.h"
#include "combat/TowerManager.h"
#include "core/Tower.h"
#include "ui/MainMenu.h"

namespace hr::bench {
namespace {

void BM_FullCanvasCopy(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    OffscreenTarget target(1280, 720);
    FullCanvasCopy copy(target);
    for (auto _ : state) {
        copy.draw();
        target.finish();
    }
}
BENCHMARK(BM_FullCanvasCopy)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

// The menu on `page`, over twenty heroes in a busy wave. The game pauses under the menu, so
// every frame draws the same scene.
void drawMenuFrames(benchmark::State& state, const std::string& page, bool ownEveryHero = false) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    FullField field(20);
    if (ownEveryHero)
        for (Tower* hero : TowerManager::Instance->listTowers) hero->isUnlocked = true;
    for (int i = 0; i < 60; ++i) field.step();
    MainMenu::Instance->openOnPage(page);
    field.step();
    drawFrames(state, field);
}

void BM_MainMenuOverFullFieldSettings(benchmark::State& state) { drawMenuFrames(state, "settingsPanel"); }
BENCHMARK(BM_MainMenuOverFullFieldSettings)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

void BM_MainMenuOverFullFieldResearch(benchmark::State& state) { drawMenuFrames(state, "researchPanel"); }
BENCHMARK(BM_MainMenuOverFullFieldResearch)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

// The heroes' roster with all 51 heroes owned: cells with level, damage and tier, beside the
// collections summary. Goal: under 10 times the copy.
void BM_MainMenuOverFullFieldRoster(benchmark::State& state) { drawMenuFrames(state, "heroViewPanel", true); }
BENCHMARK(BM_MainMenuOverFullFieldRoster)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

}  // namespace
}  // namespace hr::bench
