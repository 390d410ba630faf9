// The random generator's ranges and replay, and the rotation helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Math.h"
#include "platform/Numeric.h"
#include "platform/Random.h"

namespace hr {
namespace {

// The integer range leaves its maximum out, so range(1, 8) gives 1 to 7. The float range may
// return either end, and for that reason the upper check is LE and not LT.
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
    // All seven values turned up in 2000 draws; the fixed seed makes this the same in every run.
    EXPECT_EQ(seen.size(), 7u);
    // An empty range returns its minimum, so a division by the width of zero must not happen.
    EXPECT_EQ(Random::range(5, 5), 5);
    // The width here is 2^32 - 1, which does not fit in an int32_t, so it has to be worked out in
    // unsigned or wider arithmetic.
    EXPECT_EQ(Random::range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(RandomTest, TheSameSeedReplaysTheSameSequence) {
    Random::initState(12345);
    std::vector<uint32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::nextUInt());
    // Seeding again must reset the whole state, or the second pass would carry on from the
    // sixteenth number.
    Random::initState(12345);
    for (uint32_t v : first) EXPECT_EQ(Random::nextUInt(), v);
    Random::initState(12346);
    EXPECT_NE(Random::nextUInt(), first[0]);
}

// The angle in degrees, 0 to 180, of the turn from a to b. The dot product of unit quaternions is
// the cosine of half that angle: for a quarter turn it is 0.7071, whose arc cosine of 45 degrees
// is doubled to 90. The absolute value is taken because q and -q are the same rotation, and the
// cap at 1 keeps a rounding excess from making acos return NaN.
float angleBetween(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Quaternion::dot(a.normalized(), b.normalized()));
    return 2.0f * std::acos(std::min(1.0f, d)) * 180.0f / 3.14159265f;
}

TEST(RotationTest, LookRotationPointsForwardAtTheTarget) {
    // The lengths differ on purpose: {-3, 0, 4} has length 5 and must give the same turn as {-0.6,
    // 0, 0.8}. The last two are vertical, where a cross product with the vertical axis is zero and
    // yields no sideways direction.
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
    // A quarter of the 90 degrees between them, added to the starting 10, is 32.5.
    EXPECT_NEAR(angleBetween(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 32.5f, 0)), 0.0f, 0.05f);
    // At fraction 0 the start must come back exactly, hence no tolerance.
    EXPECT_EQ(Quaternion::slerp(a, b, 0.0f), a);
    EXPECT_NEAR(angleBetween(Quaternion::slerp(a, b, 7.0f), b), 0.0f, 0.05f);  // fraction clamped
    // 350 degrees away the short way is 10 degrees the other way.
    Quaternion c = Quaternion::euler(0, -10, 0);
    EXPECT_NEAR(Quaternion::slerp(Quaternion::euler(0, 0, 0), c, 0.5f).yawDegrees(), -5.0f, 0.05f);
}

// The spherical step against the textbook weights sin((1 - t)θ) / sinθ and sin(tθ) / sinθ worked
// out in double precision: turns just wider than the linear blend takes, a quarter turn, nearly
// half a turn, and ends on opposite covers (a negative dot product), about the vertical and a
// slanted axis.
TEST(RotationTest, SlerpStaysWithinAFewUlpsOfTheExactInterpolation) {
    struct Case {
        float fromDegrees, turnDegrees, t;
        Vec3 axis;
    };
    const Case cases[] = {
        {10, 3.7f, 1 / 3.0f, {0, 1, 0}},   {10, 3.7f, 0.9f, {0, 1, 0}},    {-40, 90, 1 / 3.0f, {0, 1, 0}},
        {75, 179.5f, 1 / 3.0f, {0, 1, 0}}, {75, 179.9f, 0.5f, {0, 1, 0}},  {30, 181, 1 / 3.0f, {0, 1, 0}},
        {170, 300, 1 / 3.0f, {0, 1, 0}},   {-170, 350, 0.05f, {0, 1, 0}},  {20, 60, 1 / 3.0f, {1, 2, 3}},
        {20, 178, 0.7f, {1, 2, 3}},        {20, 200, 1 / 3.0f, {-2, 1, 1}},
    };
    for (const Case& c : cases) {
        const Quaternion a = Quaternion::angleAxis(c.fromDegrees, c.axis);
        // The quaternions lie half the turn apart, so a turn above 180 degrees makes their dot
        // product negative: 181 degrees gives the cosine of 90.5.
        const Quaternion b = Quaternion::angleAxis(c.fromDegrees + c.turnDegrees, c.axis);
        double cosTheta = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
        // A negative dot product means that -b, the same rotation, is nearer to a. Flipping the
        // cosine here and the weight of b below makes the expected path the short one; the weight
        // of a keeps its sign.
        const double cover = cosTheta < 0 ? -1 : 1;
        cosTheta *= cover;
        // Not zero for these cases: the smallest angle is 1.85 degrees, from the turn of 3.7, so
        // the divisions by its sine hold.
        const double theta = std::acos(cosTheta);
        const double wa = std::sin((1 - double(c.t)) * theta) / std::sin(theta);
        const double wb = cover * std::sin(c.t * theta) / std::sin(theta);
        const Quaternion q = Quaternion::slerp(a, b, c.t);
        // 2^-24 is the spacing of floats between 0.5 and 1, so this allows four such steps, about
        // 2.4e-7.
        const double fewUlps = 4 * std::ldexp(1.0, -24);
        EXPECT_NEAR(q.x, a.x * wa + b.x * wb, fewUlps) << c.fromDegrees << " + " << c.turnDegrees;
        EXPECT_NEAR(q.y, a.y * wa + b.y * wb, fewUlps) << c.fromDegrees << " + " << c.turnDegrees;
        EXPECT_NEAR(q.z, a.z * wa + b.z * wb, fewUlps) << c.fromDegrees << " + " << c.turnDegrees;
        EXPECT_NEAR(q.w, a.w * wa + b.w * wb, fewUlps) << c.fromDegrees << " + " << c.turnDegrees;
    }
}

TEST(NumericTest, WrappingAndRounding) {
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
    // The product is 2^32, whose low 32 bits are all zero. Plain int arithmetic would be undefined
    // on this overflow.
    EXPECT_EQ(wrapMul(65536, 65536), 0);
    EXPECT_EQ(wrapMul(-3, 5), -15);
    // A half goes to the even neighbour, so 2.5 goes down to 2 and 3.5 up to 4.
    EXPECT_EQ(roundHalfEven(2.5), 2.0);
    EXPECT_EQ(roundHalfEven(3.5), 4.0);
    EXPECT_EQ(roundHalfEven(-2.5), -2.0);
    // 1 + 0.1 × 3 in single precision lands below 1.3, where double arithmetic lands above it.
    EXPECT_EQ(static_cast<double>(singleFactor(1.0f, 0.1f, 3)), 1.2999999523162842);
    EXPECT_EQ(truncToInt(-2.9), -2);
    // 3e9 is beyond the int range, where a plain cast is undefined; the result is fixed as
    // INT32_MIN, even for a positive number.
    EXPECT_EQ(truncToInt(3e9), INT32_MIN);
}

}  // namespace
}  // namespace hr
