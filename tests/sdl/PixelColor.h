#pragma once
// Comparing a pixel read back from a screenshot with the colour a screen asked for: the software
// renderer's blending and antialiasing move each channel by a few steps.

#include <cmath>

#include "platform/Color.h"

namespace hr::testsupport {

// True when every colour channel of `a` and `b` differs by at most `steps` of 255.
inline bool nearColor(Color a, Color b, float steps) {
    auto close = [&](float x, float y) { return std::abs(x - y) <= steps / 255.0f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

}  // namespace hr::testsupport
