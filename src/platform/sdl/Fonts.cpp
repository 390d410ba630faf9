/*
 * Opens the typeface at the requested pixel sizes and caches the handles by size. Each request
 * stamps its entry from a running counter, and a full cache closes the entry with the oldest stamp
 * before opening another.
 */
#include "platform/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/sdl/SdlSession.h"

namespace hr {

Fonts::Fonts(FontFile file) : file_(std::move(file)) {}

Fonts::~Fonts() {
    for (auto& [size, open] : bySize_) TTF_CloseFont(open.font);
}

TTF_Font* Fonts::font(int pixelSize) {
    // Clamping comes before the lookup, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    ++uses_;
    auto it = bySize_.find(pixelSize);
    if (it != bySize_.end()) {
        it->second.lastUse = uses_;
        return it->second.font;
    }
    if (bySize_.size() >= kSizesKept) {
        auto oldest = std::min_element(bySize_.begin(), bySize_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        bySize_.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFontIndex(file_.path.c_str(), pixelSize, file_.faceIndex);
    if (!font) throw SdlError("cannot open font " + file_.path.string());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Stored only after a successful open, so a failed one leaves no null entry.
    bySize_[pixelSize] = {font, uses_};
    return font;
}

}  // namespace hr
