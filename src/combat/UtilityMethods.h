#pragma once
// Small helpers shared by heroes, enemies and the combat overlay.

#include "platform/Math.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hr {

class Transform;

namespace UtilityMethods {

// The rotation a little closer to facing `target`: a spherical step from the current local
// rotation toward the look rotation by real frame time × 10. Standing exactly on the point keeps
// the current rotation.
Quaternion SmoothlyLook(const Transform& from, Vec3 target);

// True while a camera is looking, so that there is a screen to place elements on (a headless run
// has none). Every overlay asks each frame, so it is inline.
inline bool screenIsShown() {
    const Camera* camera = Camera::main;
    return camera && camera->enabled && !camera->isDestroyed() && camera->objectIsActive();
}

// Puts a screen-space element at the canvas point where the main camera sees `worldPosition`.
void MoveUiElementToWorldPosition(Transform& element, Vec3 worldPosition);

}  // namespace UtilityMethods

}  // namespace hr
