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
    return nextStep();
}

float FramePacer::nextStep() {
    Clock::time_point now = Clock::now();
    // A frame that ran late starts the schedule again from now instead of rushing to catch up.
    due_ = now - due_ > period_ ? now + period_ : due_ + period_;
    float step = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::min(step, kLongestStep);
}

}  // namespace hr
