#pragma once
// What the renderer draws for a world object. The game fills it in; the renderer only reads it.
// Shapes are drawn on the ground plane (x-z) at the object's world position, sized in world
// units and scaled by the object's scale; shapes with a facing turn with the object's rotation.

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Visual : public Component {
public:
    enum class Shape {
        Disc,      // filled circle
        Ring,      // circle outline of `lineWidth`
        Square,    // filled square
        Diamond,   // filled square turned 45 degrees
        Triangle,  // filled triangle pointing along the object's forward axis
        Token,     // a disc with an outline and a pointer showing where the object faces
        Polyline,  // `points` (world positions) joined by lines of `lineWidth`
        Label,     // only the label
        Bar,       // a horizontal bar `size` wide and `height` high, filled to `fill` from the left
    };

    // Draw order: lower layers first.
    enum Layer { Ground = 0, Path = 10, Slots = 20, Units = 30, Projectiles = 40, Effects = 50, Overlay = 60 };

    Shape shape = Shape::Disc;
    // Screen-space visuals (the combat overlay: health bars, damage texts, banners) take their
    // position in canvas pixels and their size in pixels, and are drawn above the world.
    bool screenSpace = false;
    int layer = Units;
    Color color = Color::white();
    Color outlineColor = Color::black();
    float size = 1.0f;       // diameter or side, world units
    float lineWidth = 0.1f;  // rings, outlines and polylines, world units
    std::string label;       // short text drawn centred on the shape
    Color labelColor = Color::white();
    std::vector<Vec3> points;
    float height = 0.2f;  // bars
    float fill = 1.0f;    // bars: the filled fraction, 0 to 1
    Color fillColor = Color::green();
};

}  // namespace hr
