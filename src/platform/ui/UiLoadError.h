#pragma once
// Everything wrong with a screen, found at once: a layout file with unknown keys or kinds, an
// element that game code binds by a name the screen lacks or of the wrong kind, a handler name
// nobody registered. The screen does not load; the message lists every problem.

#include <stdexcept>
#include <string>
#include <vector>

namespace hr {

class UiLoadError : public std::runtime_error {
public:
    UiLoadError(const std::string& screen, std::vector<std::string> problems);

    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

}  // namespace hr
