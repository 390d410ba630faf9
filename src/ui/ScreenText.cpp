#include "ui/ScreenText.h"

#include <algorithm>

#include "platform/text/NumberText.h"
#include "platform/text/TextCatalog.h"
#include "platform/text/Utf8.h"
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
    // The caption is the initial of the name as the player reads it, so it is made in the
    // player's language here and not looked up again when drawn.
    if (auto* text = dynamic_cast<UiText*>(image->child(0))) {
        text->text = firstCharacter(TextCatalog::instance().display(std::string(caption)));
        text->localized = false;
    }
}

}  // namespace hr
