#include "combat/UtilityMethods.h"

#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace UtilityMethods {

Quaternion SmoothlyLook(const Transform& from, Vec3 target) {
    Vec3 here = from.position();
    if (here == target) return from.localRotation;
    Quaternion look = Quaternion::lookRotation(target - here);
    // Already facing it (the usual case while walking a straight stretch): nothing to blend.
    if (std::fabs(Quaternion::dot(from.localRotation, look)) > 0.9999999f) return look;
    return Quaternion::slerp(from.localRotation, look, from.gameObject().scene().deltaTime() * 10.0f);
}

void MoveUiElementToWorldPosition(Transform& element, Vec3 worldPosition) {
    if (!screenIsShown()) return;
    Vec3 screen = Camera::main->worldToScreenPoint(worldPosition);
    element.setPosition({screen.x, screen.y, 0.0f});
}

}  // namespace UtilityMethods

}  // namespace hr
