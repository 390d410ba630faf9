// Cached sessions expire spread over the second half of the lifetime, so that players who logged
// in together are not all read from the database again in one instant.
#include <gtest/gtest.h>

#include <string>

#include "server/SessionCache.h"

namespace hr::server {
namespace {

TEST(SessionCacheTest, EntriesExpireSpreadOverTheSecondHalfOfTheLifetime) {
    SessionCache cache(60);
    const int tickets = 2000;
    for (int i = 0; i < tickets; ++i) cache.remember("ticket-" + std::to_string(i), records::Session{}, 0);
    auto found = [&](double now) {
        int count = 0;
        for (int i = 0; i < tickets; ++i) count += cache.find("ticket-" + std::to_string(i), now) != nullptr;
        return count;
    };
    EXPECT_EQ(found(29.9), tickets);
    // Uniform over [30, 60): a quarter gone by 37.5 s, half by 45 s, all by 60 s.
    EXPECT_NEAR(found(37.5), tickets * 3 / 4, tickets / 20);
    EXPECT_NEAR(found(45), tickets / 2, tickets / 20);
    EXPECT_EQ(found(60), 0);
}

TEST(SessionCacheTest, ARememberedSessionIsFoundAgainWithItsTicketOnly) {
    SessionCache cache(60);
    records::Session session;
    session.playerRef = 7;
    cache.remember("mine", session, 100);
    auto hit = cache.find("mine", 110);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->playerRef, 7);
    EXPECT_EQ(cache.find("yours", 110), nullptr);
    cache.clear();
    EXPECT_EQ(cache.find("mine", 110), nullptr);
}

TEST(SessionCacheTest, ALifetimeOfZeroKeepsNothing) {
    SessionCache cache(0);
    cache.remember("mine", records::Session{}, 0);
    EXPECT_EQ(cache.find("mine", 0), nullptr);
}

}  // namespace
}  // namespace hr::server
