#pragma once
// Finding what a test wants on screen, whichever canvas holds it.

#include <string_view>

#include "platform/ui/UiCanvas.h"

namespace hr::testsupport {

// The first element named `name` on any live canvas, the lowest canvas first; null if none.
inline UiElement* findOnAnyCanvas(std::string_view name) {
    for (UiCanvas* c : UiCanvas::canvasesInOrder())
        if (UiElement* e = c->find(name)) return e;
    return nullptr;
}

}  // namespace hr::testsupport
