#include "combat/UtilityMethods.h"

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hr {

namespace UtilityMethods {

Quaternion SmoothlyLook(const Transform& from, Vec3 target) {
    Vec3 here = from.position();
    if (here == target) return from.localRotation;
    Quaternion look = Quaternion::lookRotation(target - here);
    return Quaternion::slerp(from.localRotation, look, from.gameObject().scene().deltaTime() * 10.0f);
}

void MoveUiElementToWorldPosition(Transform& element, Vec3 worldPosition) {
    if (!Camera::main) return;
    Vec3 screen = Camera::main->worldToScreenPoint(worldPosition);
    element.setPosition({screen.x, screen.y, 0.0f});
}

}  // namespace UtilityMethods

}  // namespace hr
