// The table behind the session cache and the rate limiter, with keys like theirs: player numbers
// that differ only in their high bits (one shard's share of them) must not collide their way
// into losing or mixing up entries across growth and rebuilds.
#include <gtest/gtest.h>

#include <cstdint>

#include "server/FlatHashMap.h"

namespace hr::server {
namespace {

TEST(FlatHashMapTest, KeepsEveryEntryThroughGrowthAndEraseIf) {
    FlatHashMap<int64_t, int64_t> map;
    EXPECT_EQ(map.find(16), nullptr);
    constexpr int64_t kCount = 5000;
    for (int64_t i = 0; i < kCount; ++i) {
        auto [value, inserted] = map.tryEmplace(i * 16, i);
        ASSERT_TRUE(inserted);
        EXPECT_EQ(*value, i);
    }
    EXPECT_FALSE(map.tryEmplace(32, -1).second);
    map.insertOrAssign(32, 99);
    EXPECT_EQ(*map.find(32), 99);
    map.insertOrAssign(32, 2);

    map.eraseIf([](int64_t key, int64_t) { return key % 32 == 0; });
    EXPECT_EQ(map.size(), kCount / 2);
    for (int64_t i = 0; i < kCount; ++i) {
        const int64_t* value = map.find(i * 16);
        if (i % 2 == 0) {
            EXPECT_EQ(value, nullptr) << i;
        } else {
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(*value, i);
        }
    }
    EXPECT_EQ(map.find(kCount * 16 + 1), nullptr);

    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(16), nullptr);
    EXPECT_TRUE(map.tryEmplace(16, 1).second);
}

}  // namespace
}  // namespace hr::server
