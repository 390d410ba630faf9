#pragma once
// The pointer as the game sees it: the mouse stands in for touch. Positions are in pixels of the
// reference canvas (see Camera.h). The window fills this in each frame; tests and scripted runs
// set it directly.

#include <functional>
#include <string>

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

    // The keyboard this frame, for the text input that has it: the text typed (UTF-8), how
    // many times backspace was pressed (applied before the typed text) and whether Enter was.
    static const std::string& typedText() { return typed_; }
    static int backspaces() { return backspaces_; }
    static bool submitPressed() { return submit_; }
    static void setTyping(std::string typed, int backspaces, bool submit) {
        typed_ = std::move(typed);
        backspaces_ = backspaces;
        submit_ = submit;
    }

private:
    static inline Vec2 position_{};
    static inline Phase phase_ = Phase::None;
    static inline bool backPressed_ = false;
    static inline std::function<bool(Vec2)> overUi_;
    static inline std::string typed_;
    static inline int backspaces_ = 0;
    static inline bool submit_ = false;
};

}  // namespace hr
