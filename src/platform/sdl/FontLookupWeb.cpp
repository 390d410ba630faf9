#include "platform/sdl/Fonts.h"

// The browser build has no fontconfig and no system fonts: the page ships the face cut down to
// the game's own characters, and the loader puts it at this path of the in-memory file system.
namespace hr {

FontFile findCjkFont() {
    return FontFile{"/fonts/game-font.otf", 0};
}

}  // namespace hr
