#pragma once
// What a tap can hit: a sphere or an axis-aligned box around the object's position. The ground of
// a map is a flat box, enemies and slots are spheres.

#include "platform/Math.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Component.h"

namespace hr {

class Scene;

class Collider : public Component {
public:
    enum class Shape { Sphere, Box };
    Shape shape = Shape::Sphere;
    Vec3 center = Vec3::zero();       // relative to the object's position
    float radius = 0.5f;              // sphere
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box

    // Distance along the ray to the first contact, or a negative value for a miss.
    float intersect(const Ray& ray) const;
};

namespace Physics {

// The collider of an active object nearest along the ray, or null.
Collider* raycast(const Scene& scene, const Ray& ray);

// A tap at a screen point: the nearest collider under it, through `camera`, gets onMouseDown()
// on every component of its object. Returns the collider hit, or null.
Collider* dispatchTap(Scene& scene, const Camera& camera, Vec2 screenPoint);

}  // namespace Physics

}  // namespace hr
