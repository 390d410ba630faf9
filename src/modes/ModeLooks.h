#pragma once
// The looks the modes give their own icons on the main screen, beside the shared ones of
// ModeButtons: boss rush's "Active" and "准备!".

#include <string>

#include "platform/Color.h"

namespace hr {

struct ModeButton;

// Icons of `button` in `iconColor`, its text `caption` in `textColor`.
void paintModeButton(ModeButton& button, Color iconColor, Color textColor, std::string caption);

}  // namespace hr
