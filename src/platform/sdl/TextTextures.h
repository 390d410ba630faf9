#pragma once
// Texts drawn once and kept as textures: a screen shows the same texts frame after frame, and
// drawing a text with SDL_ttf costs far more than copying its texture. A texture not used for
// a few seconds of frames is dropped.
//
// A text is laid out in lines: colour tags give the runs (RichText.h), "\n" breaks a line and,
// with a wrap width, lines break between words and between CJK characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hr {

class Fonts;

struct TextStyle {
    int pixelSize = 24;  // output pixels
    Color color = Color::white();
    float align = 0.0f;  // of each line in the block: 0 left, 0.5 centred, 1 right
    int wrapWidth = 0;   // output pixels; 0 = no wrapping
    bool richText = true;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;  // null for a text with nothing to show
    int width = 0, height = 0;
};

class TextTextures {
public:
    TextTextures(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    const TextTexture& get(std::string_view text, const TextStyle& style);
    // Call once per frame drawn: forgets the textures not used lately.
    void endFrame();

    size_t size() const { return entries_.size(); }
    int64_t texturesMade() const { return made_; }

private:
    struct Entry {
        TextTexture text;
        int64_t lastUsed = 0;
    };
    TextTexture make(std::string_view text, const TextStyle& style);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    int64_t frame_ = 0;
    int64_t made_ = 0;
};

}  // namespace hr
