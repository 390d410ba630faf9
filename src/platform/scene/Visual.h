#pragma once
// What the renderer draws for a world object. The game fills it in; the renderer only reads it.
// Shapes are drawn on the ground plane (x-z) at the object's world position, sized in world
// units and scaled by the object's x scale (shapes keep their proportions); shapes with a
// facing turn with the object's rotation.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

// The look, apart from the component so that copies copy all of it.
struct VisualLook {
    enum class Shape {
        Disc,      // filled circle
        Ring,      // circle outline of `lineWidth`
        Square,    // filled square
        Diamond,   // filled square turned 45 degrees
        Triangle,  // filled triangle pointing along the object's forward axis
        Token,     // a disc with an outline and a pointer showing where the object faces
        Polyline,  // `points` (world positions) joined by lines of `lineWidth`
        Polygon,   // `points` (world positions, in order around it) filled, e.g. a map's ground
        Label,     // only the label: over a plate of `color` where that shows, shadowed in `outlineColor`
        Bar,       // a horizontal bar `size` wide and `height` high, filled to `fill` from the left
    };

    // Draw order: lower layers first.
    enum Layer {
        Ground = 0,
        Path = 10,
        Slots = 20,
        Units = 30,
        Projectiles = 40,
        Effects = 50,
        Overlay = 60
    };

    Shape shape = Shape::Disc;
    // Screen-space visuals (the combat overlay: health bars, damage texts, banners) take their
    // position in canvas pixels and their size and line widths in pixels, and are drawn above
    // the world; their labels grow with the object's scale.
    bool screenSpace = false;
    int layer = Units;
    Color color = Color::white();
    Color outlineColor = Color::black();
    float size = 1.0f;       // diameter or side, world units
    float lineWidth = 0.1f;  // rings, outlines and polylines, world units
    std::string label;       // short text drawn centred on the shape
    bool labelInitialOnly = false;  // the label is a name, of which only its initial is drawn
    Color labelColor = Color::white();
    float labelSize = 16.0f;  // canvas pixels
    std::vector<Vec3> points;
    float height = 0.2f;  // bars
    float fill = 1.0f;    // bars: the filled fraction, 0 to 1
    Color fillColor = Color::green();
};

class Visual : public Component, public VisualLook {
public:
    Visual() { live().push_back(this); }
    Visual(const Visual& other) : Component(other), VisualLook(other) { live().push_back(this); }
    ~Visual() override { std::erase(live(), this); }

    // Every Visual alive, in the order they were made: the renderer finds them here.
    static const std::vector<Visual*>& all() { return live(); }

private:
    static std::vector<Visual*>& live() {
        static std::vector<Visual*> visuals;
        return visuals;
    }
};

}  // namespace hr
