#pragma once
// The game without a window, driven at full speed by the auto-player with a fixed frame step.
// It prints one line per completed wave and a summary.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/HeadlessReport.h"

namespace hr {

class HeadlessReport;
class Scene;

struct HeadlessOptions {
    double seconds = 1800;       // simulated seconds of real play
    uint32_t seed = 1;
    int framesPerSecond = 30;
    bool printWaves = true;
    // The auto-player pulls heroes and fields its strongest; off, it only buys levels.
    bool collectHeroes = true;
    // Takes the game's figures at every completed wave and every simulated minute.
    HeadlessReport* report = nullptr;
    // Runs after every frame with the simulated seconds so far (the online run's backend clock).
    std::function<void(double simulatedSeconds)> afterFrame;
};

struct HeadlessResult {
    int64_t frames = 0;
    int wave = 0;
    int highestWave = 0;
    int gold = 0;
    int kills = 0;
    std::array<int, 8> spellCasts{};  // power spell k fired, at index k - 1
    int tutorialTaps = 0;             // the taps the auto-player needed for the tutorial
    float tutorialSeconds = -1;       // of play until the tutorial was over; -1: it was not
    int heroesOwned = 0;
    std::array<int, 11> heroesByTier{};  // owned heroes at tier t (1 ... 9), 10 and above at 10
    int heroCollections = 0;
    int heroBatches = 0;  // batches of pulls the auto-player bought
    RewardsTaken rewards;  // the recurring rewards the auto-player took
    int shopVideos = 0;   // reward videos the auto-player asked for in the shop and hero packs
    std::map<std::string, int> grants;  // catalogue grants by identifier ("" for unknown ones)
    int64_t soundsPlayed = 0;  // heard by nobody: a headless run has no sound device
    int64_t songsPlayed = 0;
    double wallSeconds = 0;
};

// A game scene for a new player past the intro, at the tutorial's first step, with the
// auto-player (which passes the tutorial by its taps), ready to run.
std::unique_ptr<Scene> makeHeadlessGame(uint32_t seed);

// Runs `scene` for `options.seconds` of simulated time; `onWave` receives each wave line.
HeadlessResult runHeadless(Scene& scene, const HeadlessOptions& options,
                           const std::function<void(const std::string&)>& onWave);

// The command line of `heroes-road --headless ...`.
int runHeadlessFromArgs(int argc, char** argv);

}  // namespace hr
