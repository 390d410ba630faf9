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

void showPicture(UiImage* image, const std::string& sprite, std::string_view caption) {
    if (!image) return;
    image->sprite = sprite;
    // The caption keeps the whole name: drawn, it is the initial of the name as the player
    // reads it, in whichever language is chosen then.
    if (auto* text = dynamic_cast<UiText*>(image->child(0))) {
        text->text = std::string(caption);
        text->initialOnly = true;
    }
}

}  // namespace hr
