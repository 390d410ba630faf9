#pragma once
// The game's one random generator (xorshift128). Everything random in the game draws from it,
// so a fixed seed replays a run exactly.

#include <cstdint>

namespace hr {

class Random {
public:
    struct State {
        uint32_t x, y, z, w;
        bool operator==(const State&) const = default;
    };

    static void initState(uint32_t seed);
    static State state();
    static void setState(const State& s);

    // A whole number in [min, max); `min` itself when the range is empty.
    static int range(int min, int max);
    // A float in [min, max], both ends included.
    static float range(float min, float max);
    // A float in [0, 1].
    static float value();

    static uint32_t nextUInt();
};

}  // namespace hr
