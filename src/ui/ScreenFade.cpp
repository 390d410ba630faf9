/*
 * Raises an image's alpha evenly from 0 to 1 over `fadeSeconds`, starting again whenever the
 * component is enabled.
 */
#include "ui/ScreenFade.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

void ScreenFade::onEnable() {
    timer_ = 0;
    showAlpha();
}

void ScreenFade::update() {
    timer_ += scene().deltaTime();
    showAlpha();
}

void ScreenFade::showAlpha() {
    // One second into a fade of 4 gives 0.25, and from 4 on it stays at 1. A duration of 0 or less
    // shows the image opaque at once, which also avoids dividing by zero.
    if (image) image->color.a = fadeSeconds > 0 ? std::min(1.0f, timer_ / fadeSeconds) : 1.0f;
}

}  // namespace hr
