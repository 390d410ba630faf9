/*
 * Asks fontconfig for a font file that can show Chinese text. findCjkFont loads a configuration of
 * its own, passes patterns to match in order of preference and throws if none yields a face
 * containing the probe character.
 */
#include "platform/sdl/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <optional>
#include <stdexcept>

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
    // fontconfig returns its nearest font even when nothing fits the pattern, so the character set
    // decides whether the face is usable.
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetCharSet(found, FC_CHARSET, 0, &characters) == FcResultMatch &&
        FcCharSetHasChar(characters, kProbeCharacter)) {
        // Without an index in the pattern, index stays 0, the first face.
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // path points into found, so FontFile takes its copy before the pattern is destroyed.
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

}  // namespace hr
