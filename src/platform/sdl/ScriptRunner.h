#pragma once
// Plays a script (Script.h) on the game's scenes without a display: frames at a fixed step of
// 1/fps, the pointer and keys as the commands give them, screenshots drawn by SDL's software
// renderer. Needs a live SdlSession (Offscreen).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/sdl/Script.h"

namespace hr {

class SceneManager;

struct ScriptRunOptions {
    int fps = 30;
    int width = 1280;  // of the screenshots
    int height = 720;
};

struct ScriptOutcome {
    int64_t frames = 0;
    std::vector<std::filesystem::path> screenshots;
    bool quit = false;  // the script ended with "quit" rather than running out
};

// Throws ScriptError naming the line when a command cannot be carried out (a click on an
// element no active screen shows).
ScriptOutcome runScript(SceneManager& scenes, const std::vector<ScriptCommand>& commands,
                        const ScriptRunOptions& options = {});

}  // namespace hr
