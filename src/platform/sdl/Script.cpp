/*
 * Turns script text into a list of commands, checking every argument on the way. Each line is
 * split into words, the first word picks the command, and the rest are checked and stored in the
 * fields that command uses. The first mistake throws, so a caller gets either the whole list or
 * nothing. Reading a file only adds loading its text and using its path as the name in messages.
 */
#include "platform/sdl/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace hr {

namespace {

constexpr float kDefaultWaitForSeconds = 30.0f;

// Splits at whitespace with no quoting, so a name or path containing a space becomes two words.
// The carriage return of a Windows line ending counts as whitespace and drops out.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a finite number: "3s" reads 3, then fails because the s is left over.
// `out` may be changed even when this returns false.
bool readNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

}  // namespace

std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& source) {
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::vector<std::string> w = wordsOf(line);
        // Only a first word starting with # makes a comment: "wait 2 # pause" has four words and
        // fails the argument count.
        if (w.empty() || w[0].starts_with('#')) continue;
        // Always throws, so the code after a failed check can rely on the values being good.
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ":" + std::to_string(lineNumber) + ": " + why + ": " + line);
        };
        auto needArguments = [&](size_t n) {
            // The command itself is one of the words, hence n + 1.
            if (w.size() != n + 1) fail("\"" + w[0] + "\" takes " + std::to_string(n) + " argument(s)");
        };
        ScriptCommand c;
        c.line = lineNumber;
        double a = 0, b = 0;
        if (w[0] == "wait") {
            needArguments(1);
            if (!readNumber(w[1], a) || a < 0 || a > 86400) fail("seconds must be a number from 0 to 86400");
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = static_cast<float>(a);
        } else if (w[0] == "frames") {
            needArguments(1);
            // Whole values pass however they are written, such as 1e3, while 2.5 is refused. The
            // upper limit keeps the cast to int in range.
            if (!readNumber(w[1], a) || a < 0 || a > 10000000 || a != std::floor(a))
                fail("frames must be a whole number");
            c.kind = ScriptCommand::Kind::Frames;
            c.frames = static_cast<int>(a);
        } else if (w[0] == "wait-for") {
            if (w.size() != 2 && w.size() != 3) fail("\"wait-for\" takes a name and, if you like, seconds");
            c.kind = ScriptCommand::Kind::WaitFor;
            c.text = w[1];
            c.seconds = kDefaultWaitForSeconds;
            if (w.size() == 3) {
                // Unlike wait, a timeout of 0 is refused.
                if (!readNumber(w[2], a) || a <= 0 || a > 86400) fail("seconds must be a number above 0, to 86400");
                c.seconds = static_cast<float>(a);
            }
        } else if (w[0] == "click") {
            needArguments(1);
            c.kind = ScriptCommand::Kind::Click;
            c.text = w[1];
        } else if (w[0] == "tap") {
            needArguments(2);
            // Any finite position is accepted, also a negative one or one beyond the canvas.
            if (!readNumber(w[1], a) || !readNumber(w[2], b)) fail("a tap needs canvas pixels X Y");
            c.kind = ScriptCommand::Kind::Tap;
            c.point = {static_cast<float>(a), static_cast<float>(b)};
        } else if (w[0] == "key") {
            needArguments(1);
            if (w[1] != "escape") fail("the only key is escape");
            c.kind = ScriptCommand::Kind::Key;
            c.text = w[1];
        } else if (w[0] == "screenshot") {
            needArguments(1);
            if (!w[1].ends_with(".png")) fail("a screenshot is a .png file");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = w[1];
        } else if (w[0] == "quit") {
            needArguments(0);
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            fail("unknown command \"" + w[0] + "\"");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::vector<ScriptCommand> readScriptFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot open the script " + path.string());
    std::stringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an empty
    // text, which parses to no commands.
    text << in.rdbuf();
    return parseScript(text.str(), path.string());
}

}  // namespace hr
