// The random generator's ranges and replay, and the rotation helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Math.h"
#include "platform/Numeric.h"
#include "platform/Random.h"

namespace hr {
namespace {

TEST(RandomTest, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
    Random::initState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(1, 8);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 8);
        seen.insert(v);
        float f = Random::range(0.0f, 100.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 100.0f);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(RandomTest, TheSameSeedReplaysTheSameSequence) {
    Random::initState(12345);
    std::vector<uint32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::nextUInt());
    Random::initState(12345);
    for (uint32_t v : first) EXPECT_EQ(Random::nextUInt(), v);
    Random::initState(12346);
    EXPECT_NE(Random::nextUInt(), first[0]);
}

float angleBetween(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Quaternion::dot(a.normalized(), b.normalized()));
    return 2.0f * std::acos(std::min(1.0f, d)) * 180.0f / 3.14159265f;
}

TEST(RotationTest, LookRotationPointsForwardAtTheTarget) {
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 d : directions) {
        Vec3 f = Quaternion::lookRotation(d).rotate(Vec3::forward());
        Vec3 n = d.normalized();
        EXPECT_NEAR(f.x, n.x, 1e-5f);
        EXPECT_NEAR(f.y, n.y, 1e-5f);
        EXPECT_NEAR(f.z, n.z, 1e-5f);
    }
    EXPECT_NEAR(Quaternion::lookRotation({1, 0, 0}).yawDegrees(), 90.0f, 1e-3f);
}

TEST(RotationTest, SlerpMovesAlongTheShortArcByTheFraction) {
    Quaternion a = Quaternion::euler(0, 10, 0);
    Quaternion b = Quaternion::euler(0, 100, 0);
    EXPECT_NEAR(angleBetween(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 32.5f, 0)), 0.0f, 0.05f);
    EXPECT_EQ(Quaternion::slerp(a, b, 0.0f), a);
    EXPECT_NEAR(angleBetween(Quaternion::slerp(a, b, 7.0f), b), 0.0f, 0.05f);  // fraction clamped
    // 350 degrees away the short way is 10 degrees the other way.
    Quaternion c = Quaternion::euler(0, -10, 0);
    EXPECT_NEAR(Quaternion::slerp(Quaternion::euler(0, 0, 0), c, 0.5f).yawDegrees(), -5.0f, 0.05f);
}

TEST(NumericTest, WrappingAndRounding) {
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrapMul(65536, 65536), 0);
    EXPECT_EQ(wrapMul(-3, 5), -15);
    EXPECT_EQ(roundHalfEven(2.5), 2.0);
    EXPECT_EQ(roundHalfEven(3.5), 4.0);
    EXPECT_EQ(roundHalfEven(-2.5), -2.0);
    // 1 + 0.1 × 3 in single precision lands below 1.3, where double arithmetic lands above it.
    EXPECT_EQ(static_cast<double>(singleFactor(1.0f, 0.1f, 3)), 1.2999999523162842);
    EXPECT_EQ(truncToInt(-2.9), -2);
    EXPECT_EQ(truncToInt(3e9), INT32_MIN);
}

}  // namespace
}  // namespace hr
