/*
 * Turns the frame in which the pointer goes down into one tap, dropped when the main camera is
 * missing or inactive.
 */
#include "ui/WorldTaps.h"

#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Collider.h"

namespace hr {

void WorldTaps::update() {
    if (Input::pointerPhase() != Input::Phase::Began) return;
    const Camera* camera = Camera::main;
    if (!camera || !camera->isActiveAndEnabled()) return;
    Physics::dispatchTap(scene(), *camera, Input::pointerPosition());
}

}  // namespace hr
