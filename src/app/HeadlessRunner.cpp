/*
 * Plays the game without a window at a fixed frame step and reports how it went.
 * runHeadlessFromArgs() reads the options, installs the reward host, builds the game with
 * makeHeadlessGame(), optionally starts the backend, and hands the scene to runHeadless(), which
 * steps it and collects the result for the printed summary. Between frames a hook lets the backend
 * answer and the event log look at the game. The managers are reached through their global
 * instances, so the scene has to be built before the run and stay alive until the summary is
 * printed.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AutoPlayer.h"
#include "app/HeadlessEvents.h"
#include "app/HeadlessOnline.h"
#include "app/HeadlessReport.h"
#include "app/HostChoice.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "core/Content.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/ui/UiElement.h"
#include "platform/Random.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/NumberText.h"
#include "rewards/DesktopHost.h"
#include "rewards/IapManagerKong.h"
#include "ui/MusicManager.h"
#include "ui/UIManager.h"

namespace hr {

std::unique_ptr<Scene> makeHeadlessGame(uint32_t seed) {
    // Seeded before the scene is built, so that random numbers drawn while building also follow
    // from the seed.
    Random::initState(seed);
    auto scene = std::make_unique<Scene>("GameScene");
    // Has to come before the lines below, which use the managers' instances without testing for
    // null.
    buildGameScene(*scene);
    // A new player past the intro: the agreement and the tutorial's first step, as the load shows them.
    DataManager::Instance->onTutNum = 1;
    SceneLoadManager::Instance->gameIsLoaded = true;
    UIManager& ui = *UIManager::Instance;
    // The agreement is shown only while it has not been accepted, so the auto-player meets the
    // same first screen as a new player.
    show(ui.eulaPanel, !GameManager::Instance->hasAcceptedEULA);
    ui.doTutorial();
    // Asks the enemy manager for the first wave.
    EnemyManager::Instance->needNewWave = true;
    // The music starts as the skipped scene load would have started it; nobody hears it.
    if (MusicManager::Instance && GameManager::Instance->settingsMusic) MusicManager::Instance->playMusic();
    scene->createObject("Auto Player")->addComponent<AutoPlayer>();
    // Nothing is drawn: the camera rests, and with it the placing of screen elements.
    if (Camera::main) Camera::main->enabled = false;
    return scene;
}

HeadlessResult runHeadless(Scene& scene, const HeadlessOptions& options,
                           const std::function<void(const std::string&)>& onWave) {
    const GameManager& g = *GameManager::Instance;
    const float step = 1.0f / static_cast<float>(options.framesPerSecond);
    // The fraction of a frame is cut off: 1800 seconds at 30 frames a second are 54000 frames,
    // while 0.05 seconds are 1.
    const int64_t frames = static_cast<int64_t>(options.seconds * options.framesPerSecond);
    // The count at the start is the mark to compare with, so waves completed before this call are
    // not reported.
    int wavesSeen = g.statTotalWaves;
    // The audio counters may already have counted sounds before this run, so their start values
    // are subtracted at the end.
    const int64_t soundsBefore = Audio::effectsPlayed();
    const int64_t songsBefore = Audio::songsPlayed();
    const int64_t framesPerMinute = 60 * static_cast<int64_t>(options.framesPerSecond);
    // The first row shows the state before any frame has been played.
    if (options.report) options.report->sample(0);
    // A scene without an auto-player is allowed: it just runs, and the player's figures keep their
    // defaults.
    if (auto* player = scene.findComponent<AutoPlayer>()) player->collectHeroes = options.collectHeroes;
    auto started = std::chrono::steady_clock::now();
    for (int64_t f = 0; f < frames; ++f) {
        // The frame that completes a wave raises the health to the next wave's: the line tells
        // the health of the wave just completed, as the wave panel showed it while it ran.
        const double waveHp = g.baseEnemyHp;
        scene.step(step);
        // Runs after the step and before the sampling, so that a row includes what the hook
        // changed. It is given the time at the end of the frame, hence f + 1.
        if (options.afterFrame) options.afterFrame(static_cast<double>(f + 1) / options.framesPerSecond);
        const bool waveDone = g.statTotalWaves != wavesSeen;
        // One test for the three reasons to sample, so a frame that both completes a wave and ends
        // a minute gives one row. At 30 frames a second a minute is 1800 frames, and the last
        // frame gets its row even when it falls between minutes.
        if (options.report && (waveDone || (f + 1) % framesPerMinute == 0 || f + 1 == frames))
            options.report->sample(static_cast<double>(f + 1) / options.framesPerSecond);
        if (waveDone) {
            // Set even when no one listens to the waves, or the next frame would count as a
            // completed wave again and add another row.
            wavesSeen = g.statTotalWaves;
            if (onWave) {
                std::string hp = formatNumber(waveHp, NumberForm::Whole);
                char line[256];
                std::snprintf(line, sizeof line, "wave %5d  hp %s (%s)  gold %d  kills %d  frame %lld", g.leadHighestWave,
                              hp.c_str(), UIManager::convertNumberFormat(hp).c_str(), g.resGold, g.statEnemiesKilled,
                              static_cast<long long>(scene.frameCount()));
                onWave(line);
            }
        }
    }
    HeadlessResult r;
    // Measured right after the loop, so collecting the result and printing do not count against
    // the speed.
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.frames = scene.frameCount();
    r.wave = g.onWaveNum;
    r.highestWave = g.statHighestWave;
    r.gold = g.resGold;
    r.kills = g.statEnemiesKilled;
    for (const Tower* t : TowerManager::Instance->listTowers)
        if (t->isUnlocked) {
            ++r.heroesOwned;
            // Tiers index the array directly, with slot 0 left unused. A tier of 12 is counted in
            // slot 10, which the summary prints as "10+".
            ++r.heroesByTier[static_cast<size_t>(std::clamp(t->tierLevel, 1, 10))];
        }
    r.heroCollections = g.statHeroCollections;
    if (const auto* player = scene.findComponent<AutoPlayer>()) {
        r.spellCasts = player->spellCasts;
        r.tutorialTaps = player->tutorialTaps;
        r.tutorialSeconds = player->tutorialSeconds;
        r.heroBatches = player->heroBatches;
        r.rewards = player->rewardsTaken;
        r.shopVideos = player->shopVideos;
    }
    if (IapManagerKong::Instance) r.grants = IapManagerKong::Instance->grantsById;
    // The difference leaves only the sounds started during this run.
    r.soundsPlayed = Audio::effectsPlayed() - soundsBefore;
    r.songsPlayed = Audio::songsPlayed() - songsBefore;
    return r;
}

namespace {

void printUsage() {
    std::puts(
        "usage: heroes-road --headless [--seconds N] [--seed S] [--fps N] [--report DIR] [--content-dir DIR] [--quiet]\n"
        "                     [--levels-only] [--online] [--host desktop|none]\n"
        "  Plays a new game without a window, as fast as the machine allows, with an auto-player.\n"
        "  --seconds N   simulated seconds of play (default 1800)\n"
        "  --seed S      random seed; the same seed plays the same game (default 1)\n"
        "  --fps N       simulated frames per second (default 30)\n"
        "  --report DIR  write run.csv (a row per wave and per simulated minute) and waves.svg\n"
        "                (the wave against simulated time) into DIR\n"
        "  --quiet       print only the summary\n"
        "  --levels-only the auto-player pulls no heroes and buys only levels, spells and research\n"
        "  --online      with the game's own backend in-process, its clock moving with the simulated\n"
        "                time from now on, so that a run of days crosses the server's midnights\n"
        "  --host desktop|none  the host application for reward videos: the desktop's own, which\n"
        "                counts each video asked for as watched (default), or none");
}

// A null host is what --host none leads to, and then there is nothing more to tell.
void printRewards(const HeadlessResult& r, const DesktopHost* host) {
    if (!host) {
        std::printf("rewards: no host (--host none): no reward video asked for, no grant\n");
        return;
    }
    std::printf("rewards: the auto-player asked for %d reward videos in the shop and the hero packs (%d "
                "asked for in all, each counted watched at once by the desktop host); grants:",
                r.shopVideos, host->videosAsked);
    if (r.grants.empty()) std::printf(" none");
    bool first = true;
    for (const auto& [identifier, count] : r.grants) {
        // A grant without an identifier is still listed, under "(unknown)".
        std::printf("%s %s %d", first ? "" : ",", identifier.empty() ? "(unknown)" : identifier.c_str(), count);
        first = false;
    }
    std::printf("\n");
}

// The whole text must be a number: "30x" stops before its end and an empty text reads nothing, so
// both are refused.
bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

}  // namespace

// Returns 0 after a full run or --help, 2 for an option that cannot be used, and 1 when the
// content, the backend or the report fails.
int runHeadlessFromArgs(int argc, char** argv) {
    HeadlessOptions options;
    bool online = false;
    HostChoice host = HostChoice::Desktop;
    std::string reportDir;
    HeadlessReport report;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Reads the number after the current option and steps `i` past it, but only on success. It
        // prints its own message, so the callers just return.
        auto value = [&](double& out) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], out)) {
                std::fprintf(stderr, "heroes-road: %s needs a number\n", arg.c_str());
                return false;
            }
            ++i;
            return true;
        };
        double v = 0;
        // Accepted without effect, since this function already is the headless mode.
        if (arg == "--headless") continue;
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (arg == "--quiet") {
            options.printWaves = false;
        } else if (arg == "--levels-only") {
            options.collectHeroes = false;
        } else if (arg == "--online") {
            online = true;
        } else if (arg == "--host") {
            // A missing value and an unknown name both end up as nullopt and share one message.
            const auto choice = i + 1 < argc ? hostChoiceFromName(argv[i + 1]) : std::nullopt;
            if (!choice) {
                std::fprintf(stderr, "heroes-road: --host takes desktop or none\n");
                return 2;
            }
            host = *choice;
            ++i;
        } else if (arg == "--seconds") {
            if (!value(v) || v < 0) return 2;
            options.seconds = v;
        } else if (arg == "--seed") {
            if (!value(v) || v < 0) return 2;
            // A fraction is dropped, so 7.9 and 7 seed the same game.
            options.seed = static_cast<uint32_t>(v);
        } else if (arg == "--fps") {
            // At least one frame a second is needed, as the frame step is one divided by this
            // number.
            if (!value(v) || v < 1 || v > 1000) return 2;
            options.framesPerSecond = static_cast<int>(v);
        } else if (arg == "--report") {
            if (i + 1 >= argc) return 2;
            reportDir = argv[++i];
        } else if (arg == "--content-dir") {
            if (i + 1 >= argc) return 2;
            // Takes effect at once, and so before the game is built after the loop.
            setContentDir(argv[++i]);
        } else {
            std::fprintf(stderr, "heroes-road: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }

    Log::setQuietInfo(true);
    // Nobody could watch a video without a window: the desktop host counts each one watched.
    const DesktopHost* desktopHost = installHost(host, true);
    std::unique_ptr<Scene> scene;
    try {
        // Built after the host is installed. Content that cannot be read ends the program here
        // with its message.
        scene = makeHeadlessGame(options.seed);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "heroes-road: %s\n", e.what());
        return 1;
    }
    // The runner samples only when it is given a report, so a run without --report gathers no
    // rows.
    if (!reportDir.empty()) options.report = &report;
    HeadlessEvents events;
    // Declared after the scene and so destroyed before it: the backend's last calls are finished
    // while the game's objects still exist.
    std::unique_ptr<HeadlessOnline> backend;
    if (online) {
        try {
            backend = startHeadlessOnline(*scene);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "heroes-road: %s\n", e.what());
            return 1;
        }
    }
    // The backend goes first, so that answers arriving in this frame, a new server time among
    // them, are seen by the event log in the same frame.
    options.afterFrame = [&](double simulatedSeconds) {
        if (backend) backend->afterFrame(simulatedSeconds);
        events.observe(simulatedSeconds);
    };
    HeadlessResult r = runHeadless(*scene, options, [&](const std::string& line) {
        if (options.printWaves) std::puts(line.c_str());
    });
    // Worked out from the frames played, not from the seconds asked for, which may have held a
    // fraction of a frame.
    double simulated = static_cast<double>(r.frames) / options.framesPerSecond;
    std::printf("summary: %.0f simulated seconds in %lld frames; wave %d, highest wave %d, gold %d, kills %d\n",
                simulated, static_cast<long long>(r.frames), r.wave, r.highestWave, r.gold, r.kills);
    // A negative time marks a tutorial that was not finished.
    if (r.tutorialSeconds >= 0)
        std::printf("tutorial: passed in %.1f s of play with %d taps on what its steps pointed to\n", r.tutorialSeconds,
                    r.tutorialTaps);
    else
        std::printf("tutorial: not finished (%d taps)\n", r.tutorialTaps);
    // The casts are counted by position, so this list must keep the order of the spells and hold a
    // name for each counter printed below.
    static constexpr const char* kSpellNames[] = {"rain of fire", "power aura",  "death awaits",
                                                  "frenzy aura",  "freeze",      "rain of fire 2",
                                                  "prosper",      "deadly strikes"};
    std::printf("heroes: %d owned of %zu, by tier", r.heroesOwned, TowerManager::Instance->listTowers.size());
    // Starts at 1 because the tiers were clamped to 1 to 10, and skips tiers without heroes.
    for (size_t t = 1; t < r.heroesByTier.size(); ++t)
        if (r.heroesByTier[t]) std::printf(" %zu%s:%d", t, t == 10 ? "+" : "", r.heroesByTier[t]);
    std::printf("; %d collections; %d batches of pulls%s\n", r.heroCollections, r.heroBatches,
                options.collectHeroes ? "" : " (levels only)");
    std::printf("power spells cast:");
    for (size_t k = 0; k < r.spellCasts.size(); ++k)
        std::printf("%s %s %d", k == 0 ? "" : ",", kSpellNames[k], r.spellCasts[k]);
    std::printf("\n");
    for (const std::string& line : r.rewards.summaryLines()) std::printf("%s\n", line.c_str());
    printRewards(r, desktopHost);
    std::printf("audio: %lld sounds and %lld songs played (silently: no sound device)\n",
                static_cast<long long>(r.soundsPlayed), static_cast<long long>(r.songsPlayed));
    // Must come before the printing, or the last day's orc hordes would be missing from the lines.
    events.finish();
    printHeadlessEvents(events, backend.get());
    // 1800 simulated seconds played in 2 wall seconds print as 900x. The test avoids dividing by a
    // time of zero.
    std::printf("speed: %.3f wall seconds, %.0fx real time\n", r.wallSeconds,
                r.wallSeconds > 0 ? simulated / r.wallSeconds : 0.0);
    if (!reportDir.empty()) {
        char title[128];
        std::snprintf(title, sizeof title, "Headless run, seed %u: %.1f simulated hours, highest wave %d",
                      options.seed, simulated / 3600, r.highestWave);
        std::string error;
        // The summary has been printed by now, so a report that cannot be saved costs the exit
        // code but not the figures.
        if (!report.write(reportDir, title, error)) {
            std::fprintf(stderr, "heroes-road: %s\n", error.c_str());
            return 1;
        }
        std::printf("report: %s/run.csv (%zu rows), %s/waves.svg\n", reportDir.c_str(), report.rows().size(),
                    reportDir.c_str());
    }
    return 0;
}

}  // namespace hr
