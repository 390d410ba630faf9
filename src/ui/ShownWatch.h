#pragma once
// Tells when a screen has just come into view: the screens that live in pages of other screens
// (the main menu's) are shown and hidden by those, and refresh themselves when they appear.

#include "platform/ui/UiElement.h"

namespace hr {

class ShownWatch {
  public:
    // True on the first call that finds `element` shown (it and every parent) after a call that
    // did not.
    bool justShown(const UiElement* element) {
        const bool now = element && element->activeInHierarchy();
        const bool appeared = now && !wasShown_;
        wasShown_ = now;
        return appeared;
    }

  private:
    bool wasShown_ = false;
};

}  // namespace hr
