#pragma once
// The gold limit. Gold is a 32-bit integer; a payout that overflows wraps to a large negative
// total, which these rules turn back into the limit rather than into a loss.

#include <cstdint>

#include "platform/Numeric.h"

namespace hr {

constexpr int32_t kGoldLimit = 2000000000;
// Anything below this can only be the result of an overflow.
constexpr int32_t kGoldOverflowFloor = -10000000;

// The per-frame rule: a total above the limit stops at the limit.
inline int32_t capGold(int32_t gold) { return gold > kGoldLimit ? kGoldLimit : gold; }

// The rule after a payout and at load: above the limit, or so far below zero that it must have
// overflowed, becomes the limit.
inline int32_t repairGold(int32_t gold) {
    return (gold > kGoldLimit || gold < kGoldOverflowFloor) ? kGoldLimit : gold;
}

// Adds a payout with 32-bit wrap-around, then applies the payout rule.
inline int32_t addGoldPayout(int32_t gold, int32_t payout) { return repairGold(wrapAdd(gold, payout)); }

}  // namespace hr
