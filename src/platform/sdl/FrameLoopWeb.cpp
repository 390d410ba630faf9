#include "platform/sdl/FramePacer.h"

// In the browser a frame must hand control back to the page, which calls the next one when the
// display is ready for it (requestAnimationFrame): nothing here ever sleeps.

#include <emscripten.h>


namespace hr {

namespace {

struct FrameLoop {
    FramePacer pacer;
    std::function<bool(float)> frame;
};

void runOneFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (!loop->frame(loop->pacer.nextStep())) emscripten_cancel_main_loop();
}

}  // namespace

void runFrames(int framesPerSecond, std::function<bool(float step)> frame) {
    // Kept for as long as the page runs.
    auto* loop = new FrameLoop{FramePacer(framesPerSecond), std::move(frame)};
    // 0: at the display's own rate; the step is measured, so the game runs at its real speed.
    emscripten_set_main_loop_arg(runOneFrame, loop, 0, false);
}

}  // namespace hr
