#pragma once
// Draws the world: every active Visual of the given scenes, lowest layer first (ties in the
// order the Visuals were made), seen through the main camera. Each shape is laid out on the
// ground plane in world units and every corner is projected, so the view stays right however
// the camera is turned.

#include <span>
#include <vector>

#include "platform/scene/Visual.h"

namespace hr {

class Camera;
class Painter;
class Scene;
class TextTextures;

class WorldRenderer {
public:
    WorldRenderer(Painter& painter, TextTextures& texts) : painter_(painter), texts_(texts) {}

    void draw(std::span<Scene* const> scenes);

private:
    void drawVisual(const Visual& v, const Camera& camera);
    void drawScreenVisual(const Visual& v);
    void drawLabel(const Visual& v, Vec2 at);
    // The corners of `worldPoints` on the canvas; false when one is behind the camera.
    bool project(const Camera& camera, std::span<const Vec3> worldPoints, std::vector<Vec2>& out) const;
    void fillWithOutline(const Visual& v, float outlinePixels);

    Painter& painter_;
    TextTextures& texts_;
    std::vector<const Visual*> visible_;
    std::vector<Vec3> world_;
    std::vector<Vec2> screen_;
};

}  // namespace hr
