#pragma once
// Keeps the window at a steady frame rate (the game's 30 frames per second unless told
// otherwise) and measures each frame's real time for the scene step.

#include <chrono>

namespace hr {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);

    // Sleeps until the next frame is due and returns the seconds since the previous one,
    // at most `kLongestStep`, so that a stall (a dragged window, a debugger) does not hand the
    // game one huge step.
    float waitForNextFrame();

    static constexpr float kLongestStep = 1.0f / 3.0f;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point due_;
    Clock::time_point last_;
};

}  // namespace hr
