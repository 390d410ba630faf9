/*
 * Turns a text and its style into one texture and caches it under a key built from both. On a miss
 * the text passes through a chain: coloured runs, words, lines of coloured chunks, then one
 * transparent surface that the chunks are copied into and that becomes the texture. A hit only
 * renews the entry's frame stamp. That stamp is compared with a counter advanced by endFrame, so
 * unused textures go away only if endFrame is called for the frames drawn.
 */
#include "platform/sdl/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/RichText.h"

namespace hr {

namespace {

// Frames a texture may go unused before it is dropped (about four seconds at 30 fps).
constexpr int64_t kUnusedFramesKept = 120;

// Reads one UTF-8 character at `i` and reports its byte count. For the bytes C3 A9 the lead gives
// length 2, the mask 0x1F leaves 3, and 3 << 6 joined with 0x29 is 0xE9. A stray byte, or a
// sequence that would run past the end, counts as one byte, so the caller still moves forward.
uint32_t decode(std::string_view s, size_t i, size_t& length) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > s.size()) length = 1;
    if (length == 1) return lead;
    uint32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    return c;
}

// CJK characters stand alone: a line may break before or after any of them.
bool standsAlone(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0xAC00 && c <= 0xD7AF);
}

struct Word {
    std::string text;
    Color color;
    bool space = false;
    bool lineBreak = false;
    int width = 0;
};

// Splits runs into the units that layOut places: a word, a single space, a lone CJK character or a
// line break. "a  b" gives four units, two of them spaces. A new run starts a new word even
// without a space between, because a word has one colour.
std::vector<Word> splitWords(const std::vector<TextRun>& runs) {
    std::vector<Word> words;
    for (const TextRun& run : runs) {
        bool inWord = false;
        for (size_t i = 0; i < run.text.size();) {
            size_t length = 1;
            uint32_t c = decode(run.text, i, length);
            std::string_view glyph(run.text.data() + i, length);
            i += length;
            if (c == '\n') {
                words.push_back({"", run.color, false, true});
                inWord = false;
            } else if (c == ' ' || c == '\t') {
                words.push_back({" ", run.color, true});
                inWord = false;
            } else if (standsAlone(c)) {
                words.push_back({std::string(glyph), run.color});
                inWord = false;
            } else {
                if (!inWord) words.push_back({"", run.color});
                words.back().text += glyph;
                inWord = true;
            }
        }
    }
    return words;
}

// A piece of one colour at `x` of its line.
struct Chunk {
    std::string text;
    Color color;
    int x = 0;
};
struct Line {
    std::vector<Chunk> chunks;
    int width = 0;
};

// Goes back across chunks, since the spaces at a line's end may have different colours. The width
// is left as it was; layOut measures the line again at the end.
void trimTrailingSpaces(Line& line) {
    while (!line.chunks.empty()) {
        std::string& text = line.chunks.back().text;
        while (text.ends_with(' ')) text.pop_back();
        if (!text.empty()) return;
        line.chunks.pop_back();
    }
}

// Fills lines greedily. With a wrap width of 100 and 85 already used, a word of 30 starts a new
// line. A word wider than the wrap width is not split: it gets a line of its own and sticks out.
// Spaces do not start a new line.
std::vector<Line> layOut(std::vector<Word>& words, TTF_Font* font, int wrapWidth) {
    std::vector<Line> lines(1);
    bool wrapped = false;  // the current line began where a long line was broken
    for (Word& w : words) {
        if (w.lineBreak) {
            lines.emplace_back();
            wrapped = false;
            continue;
        }
        int height = 0;
        TTF_SizeUTF8(font, w.text.c_str(), &w.width, &height);
        Line* line = &lines.back();
        if (wrapWidth > 0 && line->width > 0 && line->width + w.width > wrapWidth && !w.space) {
            trimTrailingSpaces(*line);
            // Adding a line can move the others in memory, so the pointer is taken again from the
            // new one.
            line = &lines.emplace_back();
            wrapped = true;
        }
        // Spaces at the start of a wrapped line are dropped, while those that open the text or
        // follow "\n" stay as indentation.
        if (w.space && wrapped && line->chunks.empty()) continue;
        if (!line->chunks.empty() && line->chunks.back().color == w.color)
            line->chunks.back().text += w.text;
        else
            line->chunks.push_back({w.text, w.color, line->width});
        line->width += w.width;
    }
    // Measure the merged chunks again: kerning across joined words moves them slightly.
    for (Line& line : lines) {
        int x = 0, height = 0;
        for (Chunk& c : line.chunks) {
            c.x = x;
            int width = 0;
            TTF_SizeUTF8(font, c.text.c_str(), &width, &height);
            x += width;
        }
        line.width = x;
    }
    return lines;
}

SDL_Color toSdl(const Color& c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

}  // namespace

// SDL frees a renderer's textures along with it, so this must run while the renderer still exists.
TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
}

// The returned reference stays valid until endFrame drops the entry, as adding to an unordered_map
// does not move its elements. The key is built in a member so that its buffer is reused from call
// to call.
const TextTexture& TextTextures::get(std::string_view text, const TextStyle& style) {
    key_.assign(text);
    key_ += '\x1f';
    key_ += std::to_string(style.pixelSize) + ',' + std::to_string(style.wrapWidth) + ',' +
            std::to_string(static_cast<int>(style.align * 100)) + (style.richText ? ",r," : ",p,");
    for (uint8_t b : {style.color.r8(), style.color.g8(), style.color.b8(), style.color.a8()})
        key_ += char(b);
    auto [it, added] = entries_.try_emplace(key_);
    if (added) it->second.text = make(text, style);
    it->second.lastUsed = frame_;
    return it->second.text;
}

void TextTextures::endFrame() {
    ++frame_;
    // The sweep runs on every 30th frame, so a texture goes 121 to 150 frames after its last use:
    // one last used at frame 10 is dropped at 150, one used at 30 is kept at 150 and dropped at
    // 180.
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_, [this](auto& item) {
        if (frame_ - item.second.lastUsed <= kUnusedFramesKept) return false;
        if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
        return true;
    });
}

TextTexture TextTextures::make(std::string_view text, const TextStyle& style) {
    ++made_;
    TTF_Font* font = fonts_.font(style.pixelSize);
    std::vector<TextRun> runs = style.richText ? parseRichText(text, style.color)
                                               : std::vector<TextRun>{{std::string(text), style.color}};
    std::vector<Word> words = splitWords(runs);
    std::vector<Line> lines = layOut(words, font, style.wrapWidth);

    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    int lineSkip = TTF_FontLineSkip(font);
    int height = lineSkip * static_cast<int>(lines.size());
    // The empty result is cached like the others, so a text with nothing to show is not laid out
    // again each frame.
    if (width == 0 || height == 0) return {};

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) throw SdlError("cannot make a text surface");
    SDL_FillRect(block, nullptr, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Shares out the free space of a shorter line: in a block 200 wide, a line of 120 centred
        // at 0.5 starts at 40.
        int lineX = static_cast<int>(std::lround((width - line.width) * style.align));
        for (const Chunk& c : line.chunks) {
            if (c.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, c.text.c_str(), toSdl(c.color));
            if (!glyphs) continue;
            // Chunks sit side by side, so copying (not blending) keeps the edges' own alpha.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{lineX + c.x, static_cast<int>(i) * lineSkip, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, block, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, block);
    // The surface is freed before the check, so the throw below does not leak it.
    SDL_FreeSurface(block);
    if (!texture) throw SdlError("cannot make a text texture");
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, width, height};
}

}  // namespace hr
