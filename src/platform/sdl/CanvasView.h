#pragma once
// Where the reference canvas sits in the output: scaled to fit, centred, with bars on the
// sides that do not fit (letterboxing). Output pixels = offset + canvas pixels x scale.

#include <algorithm>

#include "platform/Math.h"
#include "platform/ui/UiElement.h"

namespace hr {

struct CanvasView {
    float scale = 1.0f;
    Vec2 offset{};
    Vec2 canvasSize = kReferenceCanvasSize;
    int outputWidth = 1280, outputHeight = 720;

    static CanvasView fit(int outputWidth, int outputHeight, Vec2 canvas = kReferenceCanvasSize) {
        float s = std::min(outputWidth / canvas.x, outputHeight / canvas.y);
        return {s,
                {(outputWidth - canvas.x * s) * 0.5f, (outputHeight - canvas.y * s) * 0.5f},
                canvas,
                outputWidth,
                outputHeight};
    }

    Vec2 toOutput(Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    Vec2 toCanvas(Vec2 outputPoint) const { return (outputPoint - offset) * (1.0f / scale); }
    UiRect toOutput(const UiRect& r) const {
        Vec2 p = toOutput(Vec2{r.x, r.y});
        return {p.x, p.y, r.width * scale, r.height * scale};
    }
    // The canvas area of the output.
    UiRect area() const { return {offset.x, offset.y, canvasSize.x * scale, canvasSize.y * scale}; }
};

}  // namespace hr
