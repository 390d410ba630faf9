// The gold limit, including payouts that overflow 32 bits.

#include <gtest/gtest.h>

#include "core/Gold.h"

namespace hr {
namespace {

TEST(GoldLimit, PayoutsStopAtTheLimitAndNeverGoNegative) {
    struct Case {
        int32_t gold, payout, expected;
    };
    const Case cases[] = {
        {100, 20, 120},
        {kGoldLimit - 10, 20, kGoldLimit},         // stops at the limit
        {kGoldLimit, 2000000000, kGoldLimit},      // wraps to a negative total, repaired
        {INT32_MAX - 5, 10, kGoldLimit},           // wraps to INT32_MIN + 4
        {-5, 3, -2},                               // small negatives are real (spending)
        {-10000001, 0, kGoldLimit},                // below the overflow floor
    };
    for (const auto& c : cases) EXPECT_EQ(addGoldPayout(c.gold, c.payout), c.expected) << c.gold << "+" << c.payout;
    EXPECT_EQ(capGold(kGoldLimit + 1), kGoldLimit);
    EXPECT_EQ(capGold(-20000000), -20000000);  // the per-frame rule only caps
}

}  // namespace
}  // namespace hr
