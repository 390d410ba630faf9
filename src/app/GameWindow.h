#pragma once
// The game in its window: opens it, runs the scenes one frame at a time with the real frame
// time, draws and shows each frame, and returns when the player closes the window. With a
// script it plays the script instead, with no display at all, and saves its screenshots.

#include <filesystem>
#include <optional>
#include <string>

#include "app/GameScenes.h"
#include "app/HostChoice.h"

namespace hr {

class SceneManager;

struct GameWindowOptions {
    int fps = 30;
    std::filesystem::path script;  // empty: play in the window
    int width = 1280;              // of the window, or of the screenshots
    int height = 720;
    GameStartOptions start;        // --data-dir, --offline
    HostChoice host = HostChoice::Desktop;  // --host
};

// Reads --fps N, --script FILE, --size WxH, --data-dir DIR, --offline and --host desktop|none; anything else is an
// error (the message says which). --help gives a usage text as the error with `help` set.
std::optional<GameWindowOptions> parseGameWindowOptions(int argc, char** argv, std::string& error,
                                                        bool& help);

// Plays `scenes`, whose start scene the caller has loaded; returns the process exit code.
int runGameWindow(SceneManager& scenes, const GameWindowOptions& options);

// The whole windowed game from the command line: options, scenes, window.
int runGameWindowFromArgs(int argc, char** argv);

}  // namespace hr
