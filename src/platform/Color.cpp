/*
 * Blends colours and reads them from text. parse() takes either hex digits or a name from kNamed,
 * and both ways end in fromBytes(), which turns channels of 0 to 255 into floats of 0 to 1.
 */
#include "platform/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace hr {

Color Color::lerp(const Color& from, const Color& to, float t) {
    // Holds t within 0 to 1, so 1.5 blends like 1 and no channel overshoots the two colours.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace {

// Returns -1 for a character that is no hex digit, which parse() tests for.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b, a;
};

// The names that rich-text colour tags accept.
constexpr std::array<NamedColor, 21> kNamed{{
    {"aqua", 0, 255, 255, 255},      {"black", 0, 0, 0, 255},        {"blue", 0, 0, 255, 255},
    {"brown", 165, 42, 42, 255},     {"cyan", 0, 255, 255, 255},     {"darkblue", 0, 0, 160, 255},
    {"fuchsia", 255, 0, 255, 255},   {"green", 0, 128, 0, 255},      {"grey", 128, 128, 128, 255},
    {"gray", 128, 128, 128, 255},    {"lightblue", 173, 216, 230, 255}, {"lime", 0, 255, 0, 255},
    {"magenta", 255, 0, 255, 255},   {"maroon", 128, 0, 0, 255},     {"navy", 0, 0, 128, 255},
    {"orange", 255, 165, 0, 255},    {"purple", 128, 0, 128, 255},   {"red", 255, 0, 0, 255},
    {"silver", 192, 192, 192, 255},  {"white", 255, 255, 255, 255},  {"yellow", 255, 255, 0, 255},
}};

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        // Both lengths are even, so hex[i + 1] below stays inside the text.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Six digits leave the last byte at 255, an opaque colour.
        std::array<uint8_t, 4> bytes{0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For "#FF8000" the pairs give 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    std::string lower(text);
    // The names in kNamed are lower case, so "Red" must be lowered to match. The unsigned char
    // matters because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& n : kNamed)
        if (n.name == lower) return fromBytes(n.r, n.g, n.b, n.a);
    return std::nullopt;
}

}  // namespace hr
