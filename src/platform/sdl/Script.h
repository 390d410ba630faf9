#pragma once
// Scripts that play the game without a player, for tests and reviews: one command a line,
//
//     wait SECONDS             let the game run (at the run's frame rate)
//     frames N                 run N frames
//     wait-for NAME [SECONDS]  run until a screen shows the element NAME; a script error when
//                              none has after SECONDS (30) of the clock
//     click NAME               tap the middle of the active screen element NAME
//     tap X Y                  tap canvas pixel X, Y
//     key escape               press the back key
//     screenshot PATH.png      save what the screen shows
//     quit                     stop here
//
// A script sees the screens a player would: while the game loads and logs in (which happens in
// real time, on other threads) its frames keep to the clock, and wait-for always does; otherwise
// frames run as fast as they can. The script ends when the game quits (the back key on the game's
// last screen). Blank lines and lines starting with # are skipped. A mistake stops the script
// before it runs, naming the line.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hr {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    enum class Kind { Wait, Frames, WaitFor, Click, Tap, Key, Screenshot, Quit };
    Kind kind = Kind::Frames;
    float seconds = 0;  // wait; wait-for: the timeout
    int frames = 0;     // frames
    std::string text;   // click, wait-for: the element's name; key: the key; screenshot: the path
    Vec2 point{};       // tap
    int line = 0;       // where it stands in the script, for messages
};

// `source` names the script in messages.
std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& source);
std::vector<ScriptCommand> readScriptFile(const std::filesystem::path& path);

}  // namespace hr
