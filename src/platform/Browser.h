#pragma once
// Opens a web page in the player's browser. The window installs the system's way of doing it;
// headless runs and scripts have none, and tests install one to see what was asked for.

#include <functional>
#include <string>
#include <string_view>

namespace hr {

class Browser {
public:
    // Returns false when the page could not be handed to a browser.
    using Opener = std::function<bool(std::string_view url)>;

    static void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Asks for `url` (http or https only); false when nothing could open it.
    static bool openUrl(std::string_view url);

private:
    static inline Opener opener_;
};

}  // namespace hr
