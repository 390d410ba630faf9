#include "ui/ScreenText.h"

#include <algorithm>

#include "platform/text/NumberText.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

std::string shortNumber(double value) {
    // The abbreviation reads plain digits; a sign goes in front.
    if (value < 0) return "-" + shortNumber(-value);
    return UIManager::convertNumberFormat(formatNumber(value, NumberForm::Whole));
}

std::string firstCharacter(std::string_view text) {
    if (text.empty()) return {};
    auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::string(text.substr(0, std::min(length, text.size())));
}

void showPicture(UiImage* image, const std::string& sprite, std::string_view caption) {
    if (!image) return;
    image->sprite = sprite;
    if (auto* text = dynamic_cast<UiText*>(image->child(0))) text->text = firstCharacter(caption);
}

}  // namespace hr
