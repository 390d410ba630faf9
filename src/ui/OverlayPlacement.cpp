/*
 * Measures how large an enemy looks on the canvas and shifts overlay elements upwards by a number
 * of pixels.
 */
#include "ui/OverlayPlacement.h"

#include <cmath>

#include "combat/Enemy.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

namespace hr {

float enemyScreenRadius(const Enemy& enemy) {
    const Camera* camera = Camera::main;
    if (!camera) return 0;
    const Transform& t = enemy.transform();
    const Visual* look = enemy.gameObject->getComponent<Visual>();
    // Half the look's size times the x scale: size 3 at scale 2 gives 3 world units. The camera
    // then projects the centre and a point that far along x, and their distance is the radius in
    // pixels.
    const float radius = (look ? look->size : 1.0f) * 0.5f * t.lossyScale().x;
    const Vec3 center = camera->worldToScreenPoint(t.position());
    const Vec3 edge = camera->worldToScreenPoint(t.position() + Vec3{radius, 0, 0});
    return std::hypot(edge.x - center.x, edge.y - center.y);
}

void liftOnScreen(Transform& element, float pixels) {
    Vec3 p = element.position();
    p.y -= pixels;  // canvas y runs down
    element.setPosition(p);
}

}  // namespace hr
