#include "platform/Math.h"

#include <numbers>

namespace hr {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // Applied z, then x, then y: the order the scene's transforms use.
    return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}

Quaternion Quaternion::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    if (f.y == 0.0f && up == Vec3::up()) {
        // Turning about the vertical axis only (everything on the ground does): half-angle
        // formulas instead of the general matrix conversion.
        if (f.z > -0.9999f) {
            float c = std::sqrt((1.0f + f.z) * 0.5f);
            return {0.0f, f.x / (2.0f * c), 0.0f, c};
        }
        return {0.0f, 1.0f, 0.0f, 0.0f};  // straight back
    }
    Vec3 r = Vec3::cross(up, f).normalized();
    if (r == Vec3::zero()) {
        // Looking straight along the up hint: any right axis perpendicular to it will do.
        r = Vec3::cross(Vec3{1, 0, 0}, f).normalized();
        if (r == Vec3::zero()) r = Vec3{0, 0, 1};
    }
    Vec3 u = Vec3::cross(f, r);

    // Rotation matrix with columns r, u, f converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion b = bIn;
    float cosTheta = dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        // Nearly the same rotation: a normalised linear blend is exact enough and avoids 0/0.
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    // The weights sin((1 - t)θ) / sinθ and sin(tθ) / sinθ from one sine and cosine of tθ, which
    // the compiler fuses into one call, instead of three sines: sin((1 - t)θ) = sinθ cos tθ -
    // cosθ sin tθ, and sinθ comes straight from cosθ. They stay within a few units in the last
    // place of the exact weights (the rotation tests hold them to it).
    float theta = std::acos(cosTheta);
    float sinTheta = std::sqrt((1.0f - cosTheta) * (1.0f + cosTheta));
    float wb = std::sin(t * theta) / sinTheta;
    float wa = std::cos(t * theta) - cosTheta * wb;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::yawDegrees() const {
    Vec3 f = rotate(Vec3::forward());
    return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace hr
