#include "ui/CameraController.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hr {

void CameraHandler::awake() {
    cam = gameObject->getComponent<Camera>();
}

bool CameraHandler::pointsAtMap(Vec2 point) const {
    if (hitsMap) return hitsMap(point);
    Vec3 hit;
    return cam->screenPointToPlane(point, 0.0f, hit);
}

void CameraHandler::update() {
    if (!cam || !isTutorialOver()) return;
    Vec2 pointer = Input::pointerPosition();
    switch (Input::pointerPhase()) {
        case Input::Phase::Began:
            // A press on a screen element or off the map does not drag the view.
            if (pointsAtMap(pointer) && !Input::isPointerOverUi()) {
                isPanning = true;
                lastPanPosition = {pointer.x, pointer.y, 0};
            }
            break;
        case Input::Phase::Ended:
            isPanning = false;
            break;
        case Input::Phase::Moved:
        case Input::Phase::Stationary:
            if (isPanning) PanCamera({pointer.x, pointer.y, 0});
            break;
        case Input::Phase::None:
            isPanning = false;
            break;
    }
}

void CameraHandler::PanCamera(Vec3 newPanPosition) {
    // Viewport units are fractions of the screen, y up; the canvas's y runs down, so the
    // difference of the two converted points (not of the raw pixels) carries the right sign.
    Vec3 offset = cam->screenToViewportPoint(lastPanPosition) - cam->screenToViewportPoint(newPanPosition);
    Transform& t = transform();
    Vec3 p = t.position() + Vec3{offset.x * PanSpeed, 0, offset.y * PanSpeed};
    p.x = std::clamp(p.x, BoundsX[0], BoundsX[1]);
    p.z = std::clamp(p.z, BoundsZ[0], BoundsZ[1]);
    t.setPosition(p);
    lastPanPosition = newPanPosition;
}

}  // namespace hr
