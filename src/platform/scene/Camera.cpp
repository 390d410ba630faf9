/*
 * Projects world points to the screen and casts screen points back into the world. Both directions
 * use the tangent of half the vertical field of view and the screen's aspect ratio, so a change to
 * one needs its counterpart in the other. Viewport y runs up and screen y down, hence the flips.
 */
#include "platform/scene/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/scene/GameObject.h"

namespace hr {

Camera::Camera() {
    if (!main) main = this;
}

Camera::~Camera() {
    if (main == this) main = nullptr;
}

namespace {
// The conjugate, which is the inverse only for a unit quaternion.
Quaternion inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
float tanHalfFov(float fovDeg) {
    // The field of view hardly ever changes; remember the last tangent.
    static thread_local float lastFov = -1.0f, lastTan = 0.0f;
    if (fovDeg != lastFov) {
        lastFov = fovDeg;
        lastTan = std::tan(fovDeg * std::numbers::pi_v<float> / 360.0f);
    }
    return lastTan;
}
}  // namespace

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 local = inverse(transform().rotation()).rotate(world - transform().position());
    float depth = local.z;
    float t = tanHalfFov(fieldOfView);
    float aspect = screenWidth / screenHeight;
    // Avoids dividing by zero at the camera's own plane; the returned z keeps the true depth.
    // Behind the camera x and y come out mirrored, so check z first.
    float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
    float vx = 0.5f + local.x / (d * t * aspect) * 0.5f;
    float vy = 0.5f + local.y / (d * t) * 0.5f;
    return {vx, vy, depth};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * screenWidth, (1.0f - v.y) * screenHeight, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    return {screen.x / screenWidth, 1.0f - screen.y / screenHeight, screen.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    float t = tanHalfFov(fieldOfView);
    float aspect = screenWidth / screenHeight;
    float vx = screen.x / screenWidth * 2.0f - 1.0f;
    float vy = 1.0f - screen.y / screenHeight * 2.0f;
    Vec3 localDir{vx * t * aspect, vy * t, 1.0f};
    return {transform().position(), transform().rotation().rotate(localDir).normalized()};
}

bool Camera::screenPointToPlane(Vec2 screen, float height, Vec3& hit) const {
    Ray ray = screenPointToRay(screen);
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    // From height 10 with direction y -0.5 down to height 0: (0 - 10) / -0.5 = 20 along the ray.
    float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f) return false;
    hit = ray.origin + ray.direction * distance;
    return true;
}

}  // namespace hr
