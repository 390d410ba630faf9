#pragma once
// The pointer as the game sees it: the mouse stands in for touch. Positions are in pixels of the
// reference canvas (see Camera.h). The window fills this in each frame; tests and scripted runs
// set it directly.

#include <functional>

#include "platform/Math.h"

namespace hr {

class Input {
public:
    enum class Phase { None, Began, Moved, Stationary, Ended };

    static Vec2 pointerPosition() { return position_; }
    static Phase pointerPhase() { return phase_; }
    static bool pointerDown() { return phase_ == Phase::Began || phase_ == Phase::Moved || phase_ == Phase::Stationary; }
    static void setPointer(Vec2 position, Phase phase) {
        position_ = position;
        phase_ = phase;
    }

    // True when the pointer is over an element of the active screens, so that a tap there does
    // not also reach the world behind. The UI model installs the test.
    static bool isPointerOverUi() { return overUi_ ? overUi_(position_) : false; }
    static void setPointerOverUiTest(std::function<bool(Vec2)> test) { overUi_ = std::move(test); }

    // The back key (Escape on desktop) was pressed this frame.
    static bool backPressed() { return backPressed_; }
    static void setBackPressed(bool pressed) { backPressed_ = pressed; }

private:
    static inline Vec2 position_{};
    static inline Phase phase_ = Phase::None;
    static inline bool backPressed_ = false;
    static inline std::function<bool(Vec2)> overUi_;
};

}  // namespace hr
