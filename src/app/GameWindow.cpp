/*
 * Turns the command line into options, starts the scenes and drives them to the end of the game,
 * either in a window or from a script without a display. Parsing comes first, and nothing is
 * launched when it fails. The host is then installed, the scenes are registered and the start
 * scene is loaded before any frame runs. Both ways of playing share the one SceneManager, and
 * exceptions thrown in either are turned into an exit code. On the ordinary way out the quit hook
 * runs while the scenes still exist.
 */
#include "app/GameWindow.h"

#include "app/OnlineSetup.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Content.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/ScriptRunner.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlWindow.h"
#include "ui/AudioClips.h"

namespace hr {

namespace {

constexpr const char* kUsage =
    "usage: heroes-road [--fps N] [--size WxH] [--script FILE] [--data-dir DIR] [--content-dir DIR]\n"
    "                   [--backend URL | --offline] [--lang zh|en] [--host desktop|none]\n"
    "       heroes-road --headless ...\n"
    "  --data-dir DIR where the game is saved (~/.local/share/heroes-road, or under $XDG_DATA_HOME)\n"
    "  --content-dir DIR  the game's content (default: installed beside the program, or $HR_CONTENT_DIR)\n"
    "  --backend URL  the backend to log in to (https://TITLEID.playfabapi.com or http://HOST:PORT);\n"
    "                 without it the game runs its own backend on this machine\n"
    "  --offline      play without any backend\n"
    "  --lang zh|en   show the game in Chinese or English (else the language last chosen in the\n"
    "                 settings, else the system's)\n"
    "  --fps N        frames per second (30)\n"
    "  --size WxH     window size, or the screenshots' size with --script (1280x720)\n"
    "  --script FILE  play FILE without a display: wait S, frames N, wait-for NAME [S],\n"
    "                 click NAME, tap X Y, key escape, screenshot PATH.png, quit (one a line)\n"
    "  --host desktop|none  the host application for reward videos: the desktop's own, which\n"
    "                 logs the game's messages and plays a stand-in video of a few seconds (the\n"
    "                 default), or none: no reward video can be watched\n"
    "  --headless     the game without a window\n";

// Accepts the text only if all of it is one number in range: for "30x" the parse stops at the x,
// so at differs from end and the result is false. Empty text fails too. An out-of-range number is
// already stored in out when false is returned, so callers must drop the value on failure.
bool readInt(const char* text, int min, int max, int& out) {
    const char* end = text + std::strlen(text);
    auto [at, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && at == end && out >= min && out <= max;
}

// The script is read before SDL is opened. Failures leave as exceptions, which runGameWindow turns
// into exit code 1, so reaching the end means 0.
int playScript(SceneManager& scenes, const GameWindowOptions& options) {
    std::vector<ScriptCommand> commands = readScriptFile(options.script);
    SdlSession sdl(SdlSession::Video::Offscreen);
    SdlAudio audio(gameAudioClips(), SdlAudio::Device::Nowhere);
    AudioInstallation installed(audio);
    ScriptRunOptions run{options.fps, options.width, options.height};
    // The start screen logs in and loads in real time: the script keeps to the clock there.
    run.keepToTheClock = [&scenes] { return scenes.activeScene() && scenes.activeScene()->name() == kStartScene; };
    ScriptOutcome outcome = runScript(scenes, commands, run);
    std::printf("script %s: %lld frames, %zu screenshot(s)%s\n", options.script.string().c_str(),
                static_cast<long long>(outcome.frames), outcome.screenshots.size(),
                outcome.gameQuit ? "; the game quit" : "");
    for (const auto& png : outcome.screenshots) std::printf("  %s\n", png.string().c_str());
    return 0;
}

// Everything the windowed game holds while it plays, in the order it is built.
struct Windowed {
    explicit Windowed(const GameWindowOptions& options)
        : sdl(SdlSession::Video::Display),
          window("Heroes Road", options.width, options.height),
          audio(gameAudioClips(), SdlAudio::Device::Speakers),
          installed(audio),
          fonts(findCjkFont()),
          renderer(window.renderer(), fonts) {}
    // Members are built in this order and destroyed in reverse, whatever the initializer list
    // says. The renderer uses the window's renderer and the fonts, so it must stay below both, and
    // the session must stay first to outlast everything made under it.
    SdlSession sdl;
    SdlWindow window;
    SdlAudio audio;
    AudioInstallation installed;
    Fonts fonts;
    Renderer renderer;
};

int playInWindow(SceneManager& scenes, const GameWindowOptions& options) {
    // The frame callback shares ownership, so the window, audio and renderer live as long as the
    // callback does, even where frames go on after this function has returned. The scenes are only
    // referenced and must be kept alive by the caller.
    auto game = std::make_shared<Windowed>(options);
    runFrames(options.fps, [game, &scenes](float step) {
        // A quit ends the loop before the step, so no further frame is played or drawn after it.
        if (!game->window.pumpEvents(game->renderer) || Application::quitRequested()) return false;
        scenes.step(step);
        game->renderer.drawFrame(scenes);
        game->window.present();
        return true;
    });
    return 0;
}

}  // namespace

// An empty result means either help or a mistake: help tells them apart and error holds the text
// to print in both cases. Parsing stops at the first mistake, and a repeated option keeps its last
// value.
std::optional<GameWindowOptions> parseGameWindowOptions(int argc, char** argv, std::string& error,
                                                        bool& help) {
    GameWindowOptions options;
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            help = true;
            error = kUsage;
            return std::nullopt;
        }
        // Handled ahead of the value check because it takes none; further down it would swallow
        // the next argument.
        if (arg == "--offline") {
            options.start.offline = true;
            continue;
        }
        if (arg != "--fps" && arg != "--script" && arg != "--size" && arg != "--data-dir" && arg != "--backend" &&
            arg != "--lang" && arg != "--content-dir" && arg != "--host") {
            error = "unknown option " + arg + "\n" + kUsage;
            return std::nullopt;
        }
        if (!value) {
            error = arg + " needs a value\n" + kUsage;
            return std::nullopt;
        }
        // Steps over the value so that the loop doesn't read it as an option. Whatever follows
        // counts as the value, even text starting with dashes.
        ++i;
        if (arg == "--fps" && !readInt(value, 1, 240, options.fps)) {
            error = "--fps takes a whole number from 1 to 240\n";
            return std::nullopt;
        }
        if (arg == "--script") options.script = value;
        if (arg == "--host") {
            std::optional<HostChoice> host = hostChoiceFromName(value);
            if (!host) {
                error = "--host takes desktop or none\n";
                return std::nullopt;
            }
            options.host = *host;
        }
        if (arg == "--data-dir") options.start.dataDir = value;
        // Takes effect at once rather than through the options, so it stays set even if a later
        // argument is refused.
        if (arg == "--content-dir") setContentDir(value);
        if (arg == "--backend") options.start.backendUrl = value;
        if (arg == "--lang") {
            options.start.language = languageFromCode(value);
            if (!options.start.language) {
                error = "--lang takes zh or en\n";
                return std::nullopt;
            }
        }
        if (arg == "--size") {
            std::string size = value;
            size_t x = size.find('x');
            // For "1280x720" x is 4, giving "1280" and "720". A second x, as in "1280x720x2",
            // leaves "720x2", which readInt refuses.
            if (x == std::string::npos || !readInt(size.substr(0, x).c_str(), 64, 8192, options.width) ||
                !readInt(size.substr(x + 1).c_str(), 64, 8192, options.height)) {
                error = "--size takes WIDTHxHEIGHT, each from 64 to 8192\n";
                return std::nullopt;
            }
        }
    }
    // Checked after the loop, since the two options can come in either order.
    if (std::string problem = onlineOptionsProblem({{}, options.start.backendUrl, options.start.offline});
        !problem.empty()) {
        error = problem + "\n";
        return std::nullopt;
    }
    return options;
}

int runGameWindow(SceneManager& scenes, const GameWindowOptions& options) {
    try {
        return options.script.empty() ? playInWindow(scenes, options) : playScript(scenes, options);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heroes-road: %s\n", e.what());
        if (options.script.empty())
            std::fprintf(stderr, "(--script FILE and --headless run without a display)\n");
    }
    return 1;
}

// Exit codes: 0 after help or a normal end, 2 for bad options, 1 when the start scene can't be
// loaded or play ends in an exception.
int runGameWindowFromArgs(int argc, char** argv) {
    std::string error;
    bool help = false;
    std::optional<GameWindowOptions> options = parseGameWindowOptions(argc, argv, error, help);
    if (!options) {
        std::fprintf(help ? stdout : stderr, "%s", error.c_str());
        return help ? 0 : 2;
    }
    installHost(options->host, false);
    auto scenes = std::make_unique<SceneManager>();
    try {
        registerGameScenes(*scenes, options->start);
        scenes->loadScene(kStartScene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heroes-road: %s\n", e.what());
        return 1;
    }
    const int exitCode = runGameWindow(*scenes, *options);
    // Releasing the pointer keeps the scenes from being destroyed on return, while the frame
    // callback still refers to them. The quit hook is skipped here because the game is still
    // running. A script has finished by now, so it takes the ordinary way out.
    if (kFramesOutliveTheCall && options->script.empty()) {
        // The browser goes on calling the frames, which play these scenes until the page closes.
        scenes.release();
        return exitCode;
    }
    // Must run before scenes goes out of scope, as it reaches the game state, store and backend
    // through objects the scenes own. It also runs after a failed play, so exit code 1 from there
    // still gets the final save.
    quitGame();
    return exitCode;
}

}  // namespace hr
