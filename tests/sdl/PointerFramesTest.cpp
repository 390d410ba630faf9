// The mouse's events become one pointer phase per frame, and no tap is lost.

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/sdl/PointerFrames.h"

namespace hr {
namespace {

using Phase = Input::Phase;

// Feeds mouse and key events to PointerFrames and reads back from Input what each publish() leaves
// there; one publish() stands for one frame. Input is shared static state, so a frame's values
// have to be read before the next publish() replaces them.
struct Published {
    Phase phase;
    Vec2 at;
    bool operator==(const Published&) const = default;
};

Published publish(PointerFrames& frames) {
    frames.publish();
    return {Input::pointerPhase(), Input::pointerPosition()};
}

TEST(PointerFrames, APressHeldMovedAndReleasedGivesEachPhaseInItsFrame) {
    PointerFrames f;
    f.moved({5, 5});
    EXPECT_EQ(publish(f), (Published{Phase::None, {5, 5}}));
    f.pressed({10, 10});
    EXPECT_EQ(publish(f), (Published{Phase::Began, {10, 10}}));
    EXPECT_EQ(publish(f), (Published{Phase::Stationary, {10, 10}}));
    f.moved({12, 10});
    f.moved({14, 11});
    // Two moves came in since the last frame, yet one Moved is published, at the later position
    // (14, 11).
    EXPECT_EQ(publish(f), (Published{Phase::Moved, {14, 11}}));
    f.released({15, 11});
    EXPECT_EQ(publish(f), (Published{Phase::Ended, {15, 11}}));
    EXPECT_EQ(publish(f), (Published{Phase::None, {15, 11}}));
}

TEST(PointerFrames, ClicksFasterThanAFrameAreHandedOutOnePhasePerFrame) {
    PointerFrames f;
    f.pressed({1, 1});
    f.released({1, 1});
    f.pressed({2, 2});
    f.released({3, 3});
    // Four events are waiting by now, so they take four frames to drain, and each phase keeps the
    // position of its own event.
    EXPECT_EQ(publish(f), (Published{Phase::Began, {1, 1}}));
    EXPECT_EQ(publish(f), (Published{Phase::Ended, {1, 1}}));
    EXPECT_EQ(publish(f), (Published{Phase::Began, {2, 2}}));
    EXPECT_EQ(publish(f), (Published{Phase::Ended, {3, 3}}));
    EXPECT_EQ(publish(f), (Published{Phase::None, {3, 3}}));
}

TEST(PointerFrames, KeysLastOneFrame) {
    PointerFrames f;
    f.backPressed();
    f.typed("勇");
    f.typed("者");
    f.backspace();
    f.submit();
    f.publish();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(Input::typedText(), "勇者");
    EXPECT_EQ(Input::backspaces(), 1);
    EXPECT_TRUE(Input::submitPressed());
    // No new key has arrived, so this publish() has to clear the flags, the text and the backspace
    // count.
    f.publish();
    EXPECT_FALSE(Input::backPressed());
    EXPECT_EQ(Input::typedText(), "");
    EXPECT_EQ(Input::backspaces(), 0);
    EXPECT_FALSE(Input::submitPressed());
}

}  // namespace
}  // namespace hr
