#pragma once
// Arithmetic that must come out bit for bit the same on every machine.

#include <cmath>
#include <cstdint>

namespace hr {

// A level factor computed in single precision, step by step: level × perLevel, then base plus
// that. Game formulas write it as f(1 + 0.1 × level); the result is widened to double only
// where it is applied to a double value.
inline float singleFactor(float base, float perLevel, int level) {
    float scaled = perLevel * static_cast<float>(level);
    return base + scaled;
}

// "Rounded to a whole number, halves to even", in the default rounding mode.
inline double roundHalfEven(double value) { return std::nearbyint(value); }

// Two's-complement 32-bit arithmetic: the result an overflowing int32 would wrap to.
inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// A double converted to int32 the way the game's runtime does it: truncated toward zero, and
// values outside the int32 range (or NaN) give INT32_MIN, as x86 conversion does.
inline int32_t truncToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}
inline int32_t truncToInt(float value) { return truncToInt(static_cast<double>(value)); }

}  // namespace hr
