/*
 * Finds what a tap hits. dispatchTap() turns the screen point into a ray, raycast() keeps the
 * active collider with the smallest distance, and the components beside it are told. Shapes follow
 * the object's position only, not its rotation or scale.
 */
#include "platform/scene/Collider.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace hr {

float Collider::intersect(const Ray& ray) const {
    Vec3 c = transform().position() + center;
    if (shape == Shape::Sphere) {
        Vec3 oc = ray.origin - c;
        float b = Vec3::dot(oc, ray.direction);
        float cc = oc.sqrMagnitude() - radius * radius;
        // Quadratic with a = 1, so the direction must have unit length. Origin 5 before the
        // centre, radius 1: b = -5, cc = 24, disc = 1, contact at 4.
        float disc = b * b - cc;
        if (disc < 0) return -1.0f;
        float t = -b - std::sqrt(disc);
        // From inside the sphere this is the exit point; with the sphere behind, it is negative
        // too, a miss.
        if (t < 0) t = -b + std::sqrt(disc);
        return t;
    }
    // Slab test against the box.
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {c.x - halfExtents.x, c.y - halfExtents.y, c.z - halfExtents.z};
    const float hi[3] = {c.x + halfExtents.x, c.y + halfExtents.y, c.z + halfExtents.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, so no division: the origin is between the faces or the ray
        // misses.
        if (std::fabs(d[i]) < 1e-8f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1.0f;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1.0f;
    }
    // Still 0 when the ray starts inside the box.
    return tMin;
}

namespace Physics {

Collider* raycast(const Scene& scene, const Ray& ray) {
    Collider* best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    scene.forEach<Collider>([&](Collider& c) {
        if (!c.isActiveAndEnabled()) return;
        float t = c.intersect(ray);
        if (t >= 0 && t < bestT) {
            bestT = t;
            best = &c;
        }
    });
    return best;
}

Collider* dispatchTap(Scene& scene, const Camera& camera, Vec2 screenPoint) {
    Collider* hit = raycast(scene, camera.screenPointToRay(screenPoint));
    if (!hit) return nullptr;
    // Copy first: a handler may add or remove components.
    std::vector<Component*> receivers = hit->gameObject->components();
    // An earlier handler may have destroyed a later receiver.
    for (Component* c : receivers)
        if (!c->isDestroyed()) c->onMouseDown();
    return hit;
}

}  // namespace Physics

}  // namespace hr
