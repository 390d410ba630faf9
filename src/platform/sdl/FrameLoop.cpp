/*
 * Calls the frame function until it returns false, giving the first call a nominal step and later
 * ones the pacer's measured time.
 */
#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace hr {

void runFrames(int framesPerSecond, std::function<bool(float step)> frame) {
    FramePacer pacer(framesPerSecond);
    float step = 1.0f / static_cast<float>(std::max(1, framesPerSecond));
    while (frame(step)) step = pacer.waitForNextFrame();
}

}  // namespace hr
