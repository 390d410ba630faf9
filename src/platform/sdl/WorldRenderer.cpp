/*
 * Turns the visible objects of the given scenes into painter calls. draw gathers and sorts the
 * visuals, then sends each down one of two paths: world visuals are turned into world points,
 * projected into screen_ and painted, while screen-space ones use their position directly as
 * canvas coordinates. Both paths finish with drawLabel when there is a label. The vectors are
 * scratch buffers reused from one visual to the next, so a shape has to be painted before the next
 * project call overwrites screen_.
 */
#include "platform/sdl/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextTextures.h"
#include "platform/text/TextCatalog.h"
#include "platform/text/Utf8.h"

namespace hr {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The object's forward axis flattened onto the ground, and the axis to its right.
void groundAxes(const Transform& t, Vec3& forward, Vec3& right) {
    Vec3 f = t.rotation().rotate(Vec3::forward());
    f.y = 0;
    // Looking straight up or down leaves almost no ground direction, and normalizing it would
    // divide by nearly zero, so up to a length of 0.0001 the default forward is used.
    forward = f.sqrMagnitude() > 1e-8f ? f.normalized() : Vec3::forward();
    right = {forward.z, 0, -forward.x};
}

// The first corner is not repeated at the end. Radius 2 and 4 segments give the x and z offsets
// (2, 0), (0, 2), (-2, 0) and (0, -2).
void circle(Vec3 center, float radius, int segments, std::vector<Vec3>& out) {
    out.clear();
    for (int i = 0; i < segments; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(center + Vec3{std::cos(a) * radius, 0, std::sin(a) * radius});
    }
}
}  // namespace

void WorldRenderer::draw(std::span<Scene* const> scenes) {
    const Camera* camera = Camera::main;
    // Without a usable main camera nothing is drawn, the screen-space overlay included.
    if (!camera || !camera->gameObject || !camera->isActiveAndEnabled()) return;

    visible_.clear();
    for (const Visual* v : Visual::all()) {
        if (!v->gameObject || v->isDestroyed() || !v->isActiveAndEnabled()) continue;
        if (std::find(scenes.begin(), scenes.end(), &v->scene()) == scenes.end()) continue;
        visible_.push_back(v);
    }
    // The world first, by layer; the screen-space overlay (bars, damage texts, banners) on top.
    std::stable_sort(visible_.begin(), visible_.end(), [](const Visual* a, const Visual* b) {
        // World visuals sort before screen-space ones whatever their layers, so world 5, screen 1,
        // world 2 are drawn as world 2, world 5, screen 1. The stable sort keeps equal layers in
        // the order of Visual::all().
        return a->screenSpace != b->screenSpace ? !a->screenSpace : a->layer < b->layer;
    });
    for (const Visual* v : visible_) {
        if (v->screenSpace)
            drawScreenVisual(*v);
        else
            drawVisual(*v, *camera);
    }
}

void WorldRenderer::screenOutline(const Visual& v, std::span<const Vec2> points) {
    // A zero width or a transparent colour means no outline; a width below 1 is raised to 1 so
    // that the line stays visible.
    if (v.lineWidth > 0 && v.outlineColor.a > 0)
        painter_.outline(points, std::max(1.0f, v.lineWidth), v.outlineColor);
}

void WorldRenderer::drawScreenVisual(const Visual& v) {
    Vec3 p = v.transform().position();
    Vec2 at{p.x, p.y};
    float scale = v.transform().lossyScale().x;
    float size = v.size * scale;
    float half = size * 0.5f;
    switch (v.shape) {
        case Visual::Shape::Disc:
        case Visual::Shape::Token:
            painter_.fillCircle(at, half, v.color);
            if (v.lineWidth > 0 && v.outlineColor.a > 0)
                painter_.ring(at, half, std::max(1.0f, v.lineWidth), v.outlineColor);
            break;
        case Visual::Shape::Ring:
            painter_.ring(at, half, std::max(1.0f, v.lineWidth), v.color);
            break;
        case Visual::Shape::Square: {
            Vec2 points[4] = {{at.x - half, at.y - half},
                              {at.x + half, at.y - half},
                              {at.x + half, at.y + half},
                              {at.x - half, at.y + half}};
            painter_.fillPolygon(points, v.color);
            screenOutline(v, points);
            break;
        }
        case Visual::Shape::Diamond: {
            Vec2 points[4] = {{at.x, at.y - half}, {at.x + half, at.y}, {at.x, at.y + half}, {at.x - half, at.y}};
            painter_.fillPolygon(points, v.color);
            screenOutline(v, points);
            break;
        }
        case Visual::Shape::Triangle: {
            // Points down at what it marks, as an arrow over a head does.
            Vec2 points[3] = {{at.x, at.y + half}, {at.x + half, at.y - half}, {at.x - half, at.y - half}};
            painter_.fillPolygon(points, v.color);
            screenOutline(v, points);
            break;
        }
        case Visual::Shape::Bar: {
            // The bar is centred on its position: at (100, 50) with size 40 and height 6 it covers
            // x 80 to 120 and y 47 to 53.
            UiRect back{at.x - half, at.y - v.height * 0.5f, size, v.height};
            if (v.lineWidth > 0 && v.outlineColor.a > 0) {
                float w = std::max(1.0f, v.lineWidth);
                painter_.fillRect({back.x - w, back.y - w, back.width + 2 * w, back.height + 2 * w},
                                  v.outlineColor);
            }
            painter_.fillRect(back, v.color);
            UiRect filled = back;
            // Clamping keeps the fill within the bar: 0.25 of a size of 40 is 10 wide from the
            // left edge, and 1.3 still gives 40.
            filled.width = size * std::clamp(v.fill, 0.0f, 1.0f);
            if (filled.width > 0) {
                painter_.fillRect(filled, v.fillColor);
                // A lighter top edge gives the bar some body.
                Color shine{v.fillColor.r + (1 - v.fillColor.r) * 0.4f,
                            v.fillColor.g + (1 - v.fillColor.g) * 0.4f,
                            v.fillColor.b + (1 - v.fillColor.b) * 0.4f, v.fillColor.a};
                painter_.fillRect({filled.x, filled.y, filled.width, std::max(1.0f, filled.height * 0.35f)},
                                  shine);
            }
            break;
        }
        case Visual::Shape::Polyline:
        case Visual::Shape::Polygon:
        case Visual::Shape::Label: break;
    }
    if (!v.label.empty()) drawLabel(v, at, scale);
}

bool WorldRenderer::project(const Camera& camera, std::span<const Vec3> worldPoints,
                            std::vector<Vec2>& out) const {
    out.clear();
    for (Vec3 w : worldPoints) {
        Vec3 s = camera.worldToScreenPoint(w);
        // One point at or before the near plane rejects the whole shape, because its projection
        // would be meaningless. `out` then holds just the points before it, so callers must not
        // paint from it.
        if (s.z <= camera.nearClip) return false;
        out.push_back({s.x, s.y});
    }
    return true;
}

void WorldRenderer::fillWithOutline(const Visual& v, float outlinePixels) {
    painter_.fillPolygon(screen_, v.color);
    if (outlinePixels > 0) painter_.outline(screen_, outlinePixels, v.outlineColor);
}

void WorldRenderer::drawVisual(const Visual& v, const Camera& camera) {
    const Transform& t = v.transform();
    Vec3 center = t.position();
    Vec3 centerOnScreen = camera.worldToScreenPoint(center);
    // Polylines and polygons are built from their own points, so a centre behind the near plane
    // says nothing about them; project checks those points instead.
    if (centerOnScreen.z <= camera.nearClip && v.shape != Visual::Shape::Polyline &&
        v.shape != Visual::Shape::Polygon)
        return;
    Vec2 at{centerOnScreen.x, centerOnScreen.y};

    // Canvas pixels per world unit where the object stands, for line widths.
    Vec3 aside = camera.worldToScreenPoint(center + Vec3{1, 0, 0});
    // If one unit aside lands 40 right and 30 down, a unit is 50 pixels here, and a line width of
    // 0.1 becomes 5 pixels.
    float pixelsPerUnit = std::hypot(aside.x - centerOnScreen.x, aside.y - centerOnScreen.y);
    float size = v.size * t.lossyScale().x;
    float half = size * 0.5f;
    float linePixels = std::max(1.0f, v.lineWidth * pixelsPerUnit);
    float outlinePixels = v.lineWidth > 0 && v.outlineColor.a > 0 ? linePixels : 0.0f;
    int segments = painter_.circleSegments(half * pixelsPerUnit);

    Vec3 forward, right;
    groundAxes(t, forward, right);

    switch (v.shape) {
        case Visual::Shape::Disc:
        case Visual::Shape::Token:
            circle(center, half, segments, world_);
            if (!project(camera, world_, screen_)) return;
            fillWithOutline(v, outlinePixels);
            if (v.shape == Visual::Shape::Token) {
                // A pointer just outside the rim shows where the token faces.
                Vec3 tip = center + forward * (half * 1.45f);
                // With half 1 the base corners lie about 0.96 from the centre, inside the rim, so
                // no gap shows between pointer and disc.
                Vec3 base = center + forward * (half * 0.85f);
                world_ = {tip, base + right * (half * 0.45f), base - right * (half * 0.45f)};
                // The disc is already painted, so both buffers can be reused, and a pointer that
                // cannot be projected is dropped without losing the label.
                if (project(camera, world_, screen_)) painter_.fillPolygon(screen_, v.outlineColor);
            }
            break;
        case Visual::Shape::Ring:
            circle(center, half, segments, world_);
            if (!project(camera, world_, screen_)) return;
            painter_.outline(screen_, linePixels, v.color);
            break;
        case Visual::Shape::Square:
            // Laid along the world axes: the object's rotation turns neither a square nor a
            // diamond.
            world_ = {center + Vec3{-half, 0, half}, center + Vec3{half, 0, half},
                      center + Vec3{half, 0, -half}, center + Vec3{-half, 0, -half}};
            if (!project(camera, world_, screen_)) return;
            fillWithOutline(v, outlinePixels);
            break;
        case Visual::Shape::Diamond:
            world_ = {center + Vec3{0, 0, half}, center + Vec3{half, 0, 0}, center + Vec3{0, 0, -half},
                      center + Vec3{-half, 0, 0}};
            if (!project(camera, world_, screen_)) return;
            fillWithOutline(v, outlinePixels);
            break;
        case Visual::Shape::Triangle:
            // Follows the facing: with half 1 the tip is 1 ahead, and the base corners are 1
            // behind and 0.8 to either side.
            world_ = {center + forward * half, center - forward * half + right * (half * 0.8f),
                      center - forward * half - right * (half * 0.8f)};
            if (!project(camera, world_, screen_)) return;
            fillWithOutline(v, outlinePixels);
            break;
        case Visual::Shape::Polyline:
            // The points are taken as world positions; the object's transform does not move them.
            if (!project(camera, v.points, screen_)) return;
            painter_.polyline(screen_, linePixels, v.color);
            break;
        case Visual::Shape::Polygon:
            if (!project(camera, v.points, screen_)) return;
            painter_.fillPolygon(screen_, v.color);
            if (outlinePixels > 0) painter_.outline(screen_, outlinePixels, v.outlineColor);
            break;
        case Visual::Shape::Label:
        case Visual::Shape::Bar:  // bars live on the screen overlay
            break;
    }
    // The fixed scale of 1 gives world labels the same size at any distance and leaves out the
    // object's own scale.
    if (!v.label.empty()) drawLabel(v, at, 1.0f);
}

void WorldRenderer::drawLabel(const Visual& v, Vec2 at, float scale) {
    if (v.labelColor.a <= 0) return;
    const CanvasView& view = painter_.view();
    TextStyle style;
    // Text is made at output resolution: label size 12, scale 1.5 and view scale 2 ask for 36
    // pixels.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(v.labelSize * scale * view.scale)));
    // Drawn white and tinted: one texture serves every colour and the shadow.
    style.color = Color::white();
    style.richText = false;
    const std::string& shown = TextCatalog::instance().display(v.label);
    const TextTexture& text = texts_.get(v.labelInitialOnly ? firstCharacter(shown) : shown, style);
    Vec2 o = view.toOutput(at);
    float x = o.x - text.width * 0.5f, y = o.y - text.height * 0.5f;
    if (v.shape == Visual::Shape::Label) {
        if (v.color.a > 0) {
            float padX = text.height * 0.45f, padY = text.height * 0.12f;
            // x and y are output pixels, but the plate is given in canvas units, so the view is
            // undone: with offset 10 and scale 2, output 130 becomes 60.
            UiRect plate{(x - padX - view.offset.x) / view.scale, (y - padY - view.offset.y) / view.scale,
                         (text.width + 2 * padX) / view.scale, (text.height + 2 * padY) / view.scale};
            painter_.fillRoundedRect(plate, plate.height * 0.3f, v.color);
        }
        if (v.outlineColor.a > 0) {
            // The shadow's distance grows with the text but is at least one pixel: size 28 gives
            // 2, size 10 gives 1.
            float offset = std::max(1.0f, std::round(static_cast<float>(style.pixelSize) / 14.0f));
            // The two alphas multiply, so the shadow fades together with its text: 0.8 and 0.5
            // give 0.4.
            painter_.drawTextureAt(text.texture, x + offset, y + offset, text.width, text.height,
                                   v.outlineColor.withAlpha(v.outlineColor.a * v.labelColor.a));
        }
    }
    painter_.drawTextureAt(text.texture, x, y, text.width, text.height, v.labelColor);
}

}  // namespace hr
