#pragma once
// The game's perspective camera and the conversions between world, screen and viewport.
//
// Screen points are in pixels of the reference canvas (1280 x 720 by default), x to the right and
// y DOWN from the top-left corner, the same space the UI model uses.

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // normalised
};

class Camera : public Component {
public:
    static inline Camera* main = nullptr;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float screenWidth = 1280.0f;
    float screenHeight = 720.0f;

    Camera();
    ~Camera() override;

    // Screen pixel (x, y) and the depth in front of the camera (z, world units; negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // Viewport coordinates: (0,0) bottom-left to (1,1) top-right, z the depth.
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;
    // Where the ray through a screen point meets the horizontal plane y = `height`; false when it
    // does not (looking away from it).
    bool screenPointToPlane(Vec2 screen, float height, Vec3& hit) const;
};

}  // namespace hr
