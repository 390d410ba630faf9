// What the game's sound costs at start-up: reading the authored clips and songs, and rendering
// them (the window renders on a worker thread, effects first, so this is time off the frame
// loop, but it bounds how soon the first song can start).

#include <benchmark/benchmark.h>

#include "core/Content.h"
#include "platform/audio/ClipBank.h"

namespace hr {
namespace {

ClipBank freshBank() {
    return ClipBank(readContentJson("audio/sounds.json"), readContentJson("audio/songs.json"));
}

void BM_ReadClipBank(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(freshBank().length("coin"));
}
BENCHMARK(BM_ReadClipBank)->Unit(benchmark::kMillisecond);

void BM_RenderAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        ClipBank bank = freshBank();
        for (const auto& name : bank.soundNames()) benchmark::DoNotOptimize(bank.wav(name).data());
    }
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

void BM_RenderEachSong(benchmark::State& state) {
    const std::string name =
        ClipBank(readContentJson("audio/sounds.json"), readContentJson("audio/songs.json"))
            .songNames()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state) {
        state.PauseTiming();
        ClipBank bank = freshBank();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bank.wav(name).data());
    }
}
BENCHMARK(BM_RenderEachSong)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr
