/*
 * Maps pointer positions to slider values and edits input text held as UTF-8. Typing and deleting
 * work on whole sequences, so a multi-byte character is not split.
 */
#include "platform/ui/UiWidgets.h"

#include <algorithm>

namespace hr {

// Points outside the track clamp to its ends. Right to left, a track at x 100 of width 200 touched
// at 150 gives 1 - 0.25 = 0.75.
float UiSlider::valueAt(Vec2 p, const UiRect& self) const {
    auto fraction = [](float offset, float length) {
        return length > 0 ? std::clamp(offset / length, 0.0f, 1.0f) : 0.0f;
    };
    switch (fillDirection) {
        case FillDirection::RightToLeft:
            return 1.0f - fraction(p.x - self.x, self.width);
        case FillDirection::TopToBottom:
            return fraction(p.y - self.y, self.height);
        case FillDirection::BottomToTop:
            return 1.0f - fraction(p.y - self.y, self.height);
        case FillDirection::LeftToRight:
        case FillDirection::Radial:
            break;
    }
    return fraction(p.x - self.x, self.width);
}

void UiSlider::setValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
}

namespace {
// Bytes of the UTF-8 sequence starting with `lead`.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // Stray continuation bytes count as one, so loops always advance.
    return 1;
}

size_t countCharacters(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += sequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}
}  // namespace

void UiTextInput::type(std::string_view typed) {
    for (size_t i = 0; i < typed.size();) {
        size_t length = std::min(sequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        // Checked before each character: what fits is kept, the rest dropped.
        if (characterLimit > 0 && countCharacters(text) >= static_cast<size_t>(characterLimit)) return;
        text.append(typed.substr(i, length));
        i += length;
    }
}

void UiTextInput::backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, removing both bytes of "é".
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
}

}  // namespace hr
