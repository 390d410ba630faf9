/*
 * Repaints one mode button in place, skipping null icons and a null text, so a partly bound button
 * gets what it has.
 */
#include "modes/ModeLooks.h"

#include "platform/ui/UiWidgets.h"
#include "ui/ModeButtons.h"

namespace hr {

void paintModeButton(ModeButton& button, Color iconColor, Color textColor, std::string caption) {
    for (UiImage* icon : button.icons)
        if (icon) icon->color = iconColor;
    if (button.text) {
        button.text->color = textColor;
        button.text->text = std::move(caption);
    }
}

}  // namespace hr
