#pragma once
// Plays a script (Script.h) on the game's scenes without a display: frames at a fixed step of
// 1/fps, the pointer and keys as the commands give them, screenshots drawn by SDL's software
// renderer. Needs a live SdlSession (Offscreen).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/sdl/Script.h"

namespace hr {

class SceneManager;

struct ScriptRunOptions {
    int fps = 30;
    int width = 1280;  // of the screenshots
    int height = 720;
    // While this says so (the game loads or logs in, on other threads and in real time), frames
    // keep to the clock, one every 1/fps seconds, so that the script's waits and the game's
    // progress agree. Empty: frames run as fast as they can.
    std::function<bool()> keepToTheClock;
};

struct ScriptOutcome {
    int64_t frames = 0;
    std::vector<std::filesystem::path> screenshots;
    bool quit = false;      // the script ended with "quit" rather than running out
    bool gameQuit = false;  // the game quit (Application::quit) before the script ended
};

// Throws ScriptError naming the line when a command cannot be carried out (a click on an
// element no active screen shows, a wait-for that times out).
ScriptOutcome runScript(SceneManager& scenes, const std::vector<ScriptCommand>& commands,
                        const ScriptRunOptions& options = {});

}  // namespace hr
