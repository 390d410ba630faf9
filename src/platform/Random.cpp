#include "platform/Random.h"

namespace hr {

namespace {

Random::State makeState(uint32_t seed) {
    // Spread the seed over the four words the way a linear congruential warm-up does, so
    // nearby seeds give unrelated sequences.
    Random::State s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;  // xorshift must never hold all zeros
    return s;
}

Random::State g_state = makeState(0x5EED1234u);

}  // namespace

void Random::initState(uint32_t seed) { g_state = makeState(seed); }
Random::State Random::state() { return g_state; }
void Random::setState(const State& s) { g_state = s; }

uint32_t Random::nextUInt() {
    uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ (t ^ (t >> 8));
    return g_state.w;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + nextUInt() % span);
}

float Random::value() {
    return static_cast<float>(nextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::range(float min, float max) {
    float t = value();
    return min + (max - min) * t;
}

}  // namespace hr
