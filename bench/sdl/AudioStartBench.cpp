// What sound adds to the game's start: opening the mixer (SDL's dummy driver, so no device is
// needed) with a fresh clip bank, and how long the first song then takes to start, its rendering
// included when the worker has not got to it yet. Everything else renders on the worker thread.
//
//   build/release/bench/sdl/hr_bench_sdl_audio

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Content.h"
#include "platform/audio/ClipBank.h"
#include "platform/sdl/SdlAudio.h"

namespace hr::bench {
namespace {

ClipBank freshBank() {
    return ClipBank(readContentJson("audio/sounds.json"), readContentJson("audio/songs.json"));
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void BM_OpenMixer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        ClipBank bank = freshBank();
        const auto started = Clock::now();
        SdlAudio audio(bank, SdlAudio::Device::Nowhere);
        state.SetIterationTime(secondsSince(started));  // closing waits for the worker: not timed
    }
}
BENCHMARK(BM_OpenMixer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The first song of a returning player, asked for right after the mixer opens: the frame goes on
// at once, and the song sounds once rendered. Timed until it sounds.
void BM_FirstSongStarts(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        ClipBank bank = freshBank();
        SdlAudio audio(bank, SdlAudio::Device::Nowhere);
        const auto started = Clock::now();
        audio.playMusic(bank.playlist().back().name, 0.75f);
        state.counters["request_ms"] = secondsSince(started) * 1000;
        while (!audio.musicPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.SetIterationTime(secondsSince(started));
    }
}
BENCHMARK(BM_FirstSongStarts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace hr::bench
