#include "platform/sdl/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/sdl/SdlSession.h"

namespace hr {

namespace {

constexpr FcChar32 kProbeCharacter = 0x6CE2;  // 波, as in the wave panel

std::optional<FontFile> match(FcConfig* config, const char* pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!wanted) return std::nullopt;
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, wanted, &result);
    FcPatternDestroy(wanted);
    if (!found) return std::nullopt;

    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    FcCharSet* characters = nullptr;
    int index = 0;
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetCharSet(found, FC_CHARSET, 0, &characters) == FcResultMatch &&
        FcCharSetHasChar(characters, kProbeCharacter)) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(found);
    return file;
}

}  // namespace

FontFile findCjkFont() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) throw std::runtime_error("fontconfig could not load its configuration");
    std::optional<FontFile> file;
    for (const char* pattern : {"Noto Sans CJK SC:style=Regular", "sans-serif:lang=zh-cn"})
        if (!file) file = match(config, pattern);
    FcConfigDestroy(config);
    if (!file)
        throw std::runtime_error(
            "no font with Chinese characters found (on Debian: apt-get install fonts-noto-cjk)");
    return *file;
}

Fonts::Fonts(FontFile file) : file_(std::move(file)) {}

Fonts::~Fonts() {
    for (auto& [size, open] : bySize_) TTF_CloseFont(open.font);
}

TTF_Font* Fonts::font(int pixelSize) {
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
    bySize_[pixelSize] = {font, uses_};
    return font;
}

}  // namespace hr
