#pragma once
// The save inspector: a save text shown as readable JSON, and readable JSON packed back into a
// save text, for support staff and developers looking into a player's save.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace hr::inspector {

struct Outcome {
    bool ok = false;
    std::string text;                   // the result when ok
    std::string error;                  // why not, when not ok
    std::vector<std::string> warnings;  // things worth knowing about a result that is ok
};

// A save text (or a preferences store file holding one under "UserData") → the save record as
// indented JSON, with GameManagerData and Tower0Data ... Tower50Data expanded into objects.
Outcome decodeToReadable(std::string_view input);

// The reverse: readable JSON → save text. The record is checked as the game would load it.
Outcome encodeFromReadable(std::string_view readableJson);

// The command line: decode FILE|-, encode FILE|-, --help. Returns the exit status: 0 done,
// 2 bad input or usage.
int runSaveInspector(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                     std::ostream& err);

}  // namespace hr::inspector
