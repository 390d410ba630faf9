#pragma once
// Keeps the window at a steady frame rate (the game's 30 frames per second unless told
// otherwise) and measures each frame's real time for the scene step.

#include <chrono>
#include <functional>

namespace hr {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);

    // Sleeps until the next frame is due and returns the seconds since the previous one,
    // at most `kLongestStep`, so that a stall (a dragged window, a debugger) does not hand the
    // game one huge step.
    float waitForNextFrame();
    // The same step without waiting, for a frame that something else paced (the browser).
    float nextStep();

    static constexpr float kLongestStep = 1.0f / 3.0f;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point due_;
    Clock::time_point last_;
};

// Runs the game's frames: calls `frame` with each frame's step (in seconds, as waitForNextFrame
// measures it) until it returns false. On the desktop this waits between frames and returns when
// `frame` does. In the browser the page's frame callback drives the game instead: the call
// returns at once, `frame` is kept, and everything it uses must outlive the call
// (kFramesOutliveTheCall).
void runFrames(int framesPerSecond, std::function<bool(float step)> frame);

#ifdef __EMSCRIPTEN__
inline constexpr bool kFramesOutliveTheCall = true;
#else
inline constexpr bool kFramesOutliveTheCall = false;
#endif

}  // namespace hr
