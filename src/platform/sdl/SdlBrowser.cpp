/*
 * Hands page addresses to SDL, which opens them with the system's browser.
 */
#include "platform/sdl/SdlBrowser.h"

#include <string>

#include <SDL.h>

#include "platform/Browser.h"

namespace hr {

void useSystemBrowser() {
    // Copied because a string_view need not end in a null.
    Browser::setOpener([](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });
}

}  // namespace hr
