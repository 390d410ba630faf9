#pragma once
// The game's one typeface, in every pixel size the screens ask for. Texts are mostly Chinese,
// so the face must have CJK characters; fontconfig finds one (Noto Sans CJK on Debian, from
// fonts-noto-cjk).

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

    // The face at `pixelSize`, opened the first time it is asked for.
    _TTF_Font* font(int pixelSize);

private:
    FontFile file_;
    std::map<int, _TTF_Font*> bySize_;
};

}  // namespace hr
