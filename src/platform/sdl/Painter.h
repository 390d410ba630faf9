#pragma once
// Filled shapes, rings and thick lines in canvas pixels. Every shape is cut into rows of
// pixels and drawn as filled rectangles, which every SDL renderer draws quickly (the software
// renderer of scripted runs above all: its triangle filler costs several times more). Colours
// blend by their alpha; overlapping parts of one shape (the joins of a thick line) are drawn
// once.

#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/sdl/CanvasView.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace hr {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    const CanvasView& view() const { return view_; }
    void setView(const CanvasView& view) { view_ = view; }

    void fillRect(const UiRect& r, Color c);
    void fillRoundedRect(const UiRect& r, float radius, Color c);
    // Any simple polygon, convex or not.
    void fillPolygon(std::span<const Vec2> points, Color c);
    void fillCircle(Vec2 center, float radius, Color c);
    void ring(Vec2 center, float radius, float width, Color c);
    // Segments of `width` with round joins and ends.
    void polyline(std::span<const Vec2> points, float width, Color c);
    // The outline of a closed shape, `width` wide, with mitred corners.
    void outline(std::span<const Vec2> points, float width, Color c);

    // Copies a texture to output pixels `x, y` (already scaled; texts are drawn at output size).
    void drawTextureAt(SDL_Texture* texture, float outputX, float outputY, int width, int height,
                       float alpha = 1.0f);
    // Fills output pixels, letterbox bars included.
    void fillOutputRect(const SDL_Rect& r, Color c);
    // Limits drawing to a rectangle of the canvas, or of the output.
    void clipTo(const UiRect& canvasRect);
    void clipToOutput(const UiRect& outputRect);
    void noClip();

    // How many segments a circle of `radius` canvas pixels needs to look round.
    int circleSegments(float radius) const;

private:
    struct Edge {
        float x0, y0, x1, y1;  // output pixels, y0 < y1
        int winding;           // +1 where the contour runs down, -1 up
    };
    // Adds a closed contour (canvas pixels). `orientation` +1 or -1 turns it to run that way
    // round (by the sign of its area), so that contours of one shape add up instead of
    // cancelling; 0 keeps it as it is.
    void addContour(std::span<const Vec2> points, int orientation);
    void addCircle(Vec2 center, float radius, int orientation);
    // Fills where the contours added since the last fill wind round (nonzero rule).
    void fill(Color c);
    void drawSpans(Color c);

    SDL_Renderer* renderer_;
    CanvasView view_;
    std::vector<Edge> edges_;
    std::vector<std::pair<float, int>> crossings_;
    std::vector<SDL_Rect> spans_;
    std::vector<Vec2> scratch_;
};

}  // namespace hr
