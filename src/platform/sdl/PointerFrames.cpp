/*
 * Queues button changes between frames and hands at most one to Input per publish. pressed and
 * released append to the queue; publish takes its front or, when it is empty, derives the phase
 * from held_ and movement.
 */
#include "platform/sdl/PointerFrames.h"

namespace hr {

void PointerFrames::pressed(Vec2 position) {
    position_ = position;
    if (downAfterEdges_) return;
    edges_.push_back({Input::Phase::Began, position});
    downAfterEdges_ = true;
}

void PointerFrames::released(Vec2 position) {
    position_ = position;
    if (!downAfterEdges_) return;
    edges_.push_back({Input::Phase::Ended, position});
    downAfterEdges_ = false;
}

void PointerFrames::publish() {
    Input::Phase phase = Input::Phase::None;
    Vec2 at = position_;
    // A press and release between two frames give Began now, Ended at the next publish and None
    // after that.
    if (!edges_.empty()) {
        Edge edge = edges_.front();
        edges_.pop_front();
        phase = edge.phase;
        at = edge.position;
        held_ = phase == Input::Phase::Began;
    } else if (held_) {
        phase = position_ == published_ ? Input::Phase::Stationary : Input::Phase::Moved;
    }
    published_ = at;

    Input::setPointer(at, phase);
    Input::setBackPressed(back_);
    Input::setTyping(std::move(typed_), backspaces_, submit_);
    back_ = false;
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    typed_.clear();
    backspaces_ = 0;
    submit_ = false;
}

}  // namespace hr
