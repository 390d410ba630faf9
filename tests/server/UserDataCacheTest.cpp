// The per-process memory of the players' last saves: bounded, and never taking an older
// version for a newer one.
#include <gtest/gtest.h>

#include <string>

#include "server/UserDataCache.h"

namespace hr::server::test {
namespace {

records::UserData save(int64_t version, size_t valueBytes) {
    return records::UserData{true, version, {{"UserData", std::string(valueBytes, 'x'), false, 0}}};
}

TEST(UserDataCacheTest, KeepsTheNewestVersionWithinItsBytesForgettingTheLeastRecentlySaved) {
    UserDataCache cache(3 * 1200);  // three saves of about a kilobyte
    for (int64_t player = 1; player <= 4; ++player) cache.remember(player, save(1, 1000));
    EXPECT_FALSE(cache.find(1).has_value()) << "the player saved longest ago goes first";
    for (int64_t player = 2; player <= 4; ++player) EXPECT_TRUE(cache.find(player).has_value());
    EXPECT_LE(cache.bytes(), 3u * 1200);

    cache.remember(2, save(3, 1000));
    cache.remember(2, save(2, 1000));  // answered after the newer one: ignored
    EXPECT_EQ(cache.find(2)->version, 3);

    cache.forget(3);
    EXPECT_FALSE(cache.find(3).has_value());
    cache.remember(5, save(1, 10000));  // larger than the whole cache: not kept, nothing dropped
    EXPECT_FALSE(cache.find(5).has_value());
    EXPECT_TRUE(cache.find(4).has_value());

    UserDataCache none(0);
    none.remember(1, save(1, 10));
    EXPECT_FALSE(none.find(1).has_value());
}

}  // namespace
}  // namespace hr::server::test
