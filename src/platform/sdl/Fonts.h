#pragma once
// The game's one typeface, in every pixel size the screens ask for. Texts are mostly Chinese,
// so the face must have CJK characters; fontconfig finds one (Noto Sans CJK on Debian, from
// fonts-noto-cjk).

#include <cstdint>
#include <filesystem>
#include <map>

struct _TTF_Font;

namespace hr {

struct FontFile {
    std::filesystem::path path;
    int faceIndex = 0;  // within a font collection (.ttc)
};

// A sans-serif face with Simplified Chinese characters; throws std::runtime_error naming the
// package to install when there is none.
FontFile findCjkFont();

class Fonts {
public:
    explicit Fonts(FontFile file);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face at `pixelSize`, opened the first time it is asked for. It stays valid until
    // `kSizesKept` other sizes have been asked for since (a window being resized asks for new
    // sizes every frame).
    _TTF_Font* font(int pixelSize);

    static constexpr size_t kSizesKept = 24;

private:
    struct Open {
        _TTF_Font* font;
        uint64_t lastUse;
    };
    FontFile file_;
    std::map<int, Open> bySize_;
    uint64_t uses_ = 0;
};

}  // namespace hr
