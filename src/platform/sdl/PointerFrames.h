#pragma once
// Turns the mouse's events into the pointer of one frame (Input.h), as touch reports it: a
// frame where the button went down is Began, then Moved or Stationary while it is held, and
// the frame where it came up is Ended. Presses and releases faster than the frames are kept
// and handed out one per frame, so a quick click still gives a Began frame and then an Ended
// frame, and no tap is lost.

#include <deque>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/Math.h"

namespace hr {

class PointerFrames {
public:
    // Events since the last frame, positions in canvas pixels.
    void moved(Vec2 position) { position_ = position; }
    void pressed(Vec2 position);
    void released(Vec2 position);
    void backPressed() { back_ = true; }
    void typed(std::string_view text) { typed_ += text; }
    void backspace() { ++backspaces_; }
    void submit() { submit_ = true; }

    // Hands this frame's pointer and keys to Input and starts the next frame.
    void publish();

private:
    struct Edge {
        Input::Phase phase;  // Began or Ended
        Vec2 position;
    };

    std::deque<Edge> edges_;
    bool downAfterEdges_ = false;  // where the button will be once every edge is handed out
    bool held_ = false;            // as the game was last told
    Vec2 position_{};
    Vec2 published_{};
    bool back_ = false;
    std::string typed_;
    int backspaces_ = 0;
    bool submit_ = false;
};

}  // namespace hr
