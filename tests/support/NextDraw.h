#pragma once
// Steers the game's one random generator so that a test can pick what the next draw gives.

#include "platform/Random.h"

namespace hr::testsupport {

// Moves the generator on until its next Random::range(0, count) gives `wanted`, and leaves it just
// before that draw. Gives up (leaving it anywhere) after a thousand tries.
inline void makeNextDraw(int wanted, int count) {
    for (int guard = 0; guard < 1000; ++guard) {
        const Random::State before = Random::state();
        if (Random::range(0, count) == wanted) {
            Random::setState(before);
            return;
        }
    }
}

}  // namespace hr::testsupport
