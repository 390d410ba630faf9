#pragma once
// The battlefield camera's drag: the player drags the view sideways across the map and the
// content follows the finger; the view stops at the map's edges. The camera never zooms: the
// zoom constants and fields below take no part in play.

#include <array>
#include <functional>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Camera;

class CameraHandler : public Component {
public:
    static constexpr float PanSpeed = 20.0f;  // world units per screen width dragged
    static constexpr float ZoomSpeedTouch = 0.1f;
    static constexpr float ZoomSpeedMouse = 0.5f;
    static constexpr std::array<float, 2> BoundsX{-15.0f, 15.0f};
    static constexpr std::array<float, 2> BoundsZ{-35.0f, 5.0f};
    static constexpr std::array<float, 2> ZoomBounds{40.0f, 100.0f};

    Camera* cam = nullptr;   // the camera on this object, found at awake
    Vec3 lastPanPosition{};  // the pointer (canvas pixels) at the previous drag step
    int panFingerId = 0;
    bool wasZoomingLastFrame = false;
    std::array<Vec2, 2> lastZoomPositions{};
    bool isPanning = false;

    // Dragging starts only once the tutorial is over; the save record's tutorial step says so.
    // Until that record is wired here, the drag is always allowed.
    std::function<bool()> isTutorialOver = [] { return true; };
    // Whether the ray through a canvas point hits the map (its ground collider); when not set,
    // whether it meets the ground plane y = 0 in front of the camera.
    std::function<bool(Vec2)> hitsMap;

    void awake() override;
    void update() override;
    // Moves the camera by the drag from `lastPanPosition` to `newPanPosition`, within bounds.
    void PanCamera(Vec3 newPanPosition);

private:
    bool pointsAtMap(Vec2 point) const;
};

}  // namespace hr
