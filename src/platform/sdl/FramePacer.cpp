#include "platform/sdl/FramePacer.h"

#include <algorithm>
#include <thread>

namespace hr {

FramePacer::FramePacer(int framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1, framesPerSecond)))),
      due_(Clock::now() + period_),
      last_(Clock::now()) {}

float FramePacer::waitForNextFrame() {
    std::this_thread::sleep_until(due_);
    Clock::time_point now = Clock::now();
    // A frame that ran late starts the schedule again from now instead of rushing to catch up.
    due_ = now - due_ > period_ ? now + period_ : due_ + period_;
    float step = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::min(step, kLongestStep);
}

void runFrames(int framesPerSecond, std::function<bool(float step)> frame) {
    FramePacer pacer(framesPerSecond);
    float step = 1.0f / static_cast<float>(std::max(1, framesPerSecond));
    while (frame(step)) step = pacer.waitForNextFrame();
}

}  // namespace hr
