#pragma once
// Small helpers for UTF-8 text.

#include <algorithm>
#include <string>
#include <string_view>

namespace hr {

// The first character (code point) of UTF-8 `text`; empty for an empty text. Pictures and hero
// tokens without an image file are captioned with it.
inline std::string firstCharacter(std::string_view text) {
    if (text.empty()) return {};
    auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::string(text.substr(0, std::min(length, text.size())));
}

}  // namespace hr
