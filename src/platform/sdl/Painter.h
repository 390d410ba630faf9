#pragma once
// Filled shapes, rings and thick lines in canvas pixels, drawn through SDL's geometry calls so
// that the same drawing runs on a window's renderer and on the software renderer of scripted
// runs. Colours blend by their alpha.

#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/sdl/CanvasView.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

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
    // A convex polygon, or any polygon every point of which sees the first point.
    void fillConvex(std::span<const Vec2> points, Color c);
    // Any simple polygon, convex or not (ear clipping).
    void fillPolygon(std::span<const Vec2> points, Color c);
    void fillCircle(Vec2 center, float radius, Color c);
    void ring(Vec2 center, float radius, float width, Color c);
    // Segments of `width` with round joins and ends (best opaque: the joins overlap).
    void polyline(std::span<const Vec2> points, float width, Color c);
    // The outline of a closed shape, `width` wide, as one strip with mitred corners: rings and
    // borders, see-through or not.
    void outline(std::span<const Vec2> points, float width, Color c);

    // Copies a texture to output pixels `x, y` (already scaled; texts are drawn at output size).
    void drawTextureAt(SDL_Texture* texture, float outputX, float outputY, int width, int height, float alpha = 1.0f);
    // Limits drawing to `r` (canvas pixels); clipTo(view().area()) style limits nest by the caller.
    void clipTo(const UiRect& canvasRect);
    void clipToOutput(const UiRect& outputRect);
    void noClip();

    // How many segments a circle of `radius` canvas pixels needs to look round.
    int circleSegments(float radius) const;

private:
    void submit(Color c);

    SDL_Renderer* renderer_;
    CanvasView view_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_;
};

}  // namespace hr
