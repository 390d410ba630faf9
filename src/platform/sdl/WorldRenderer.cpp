#include "platform/sdl/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextTextures.h"

namespace hr {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The object's forward axis flattened onto the ground, and the axis to its right.
void groundAxes(const Transform& t, Vec3& forward, Vec3& right) {
    Vec3 f = t.rotation().rotate(Vec3::forward());
    f.y = 0;
    forward = f.sqrMagnitude() > 1e-8f ? f.normalized() : Vec3::forward();
    right = {forward.z, 0, -forward.x};
}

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
    if (!camera || !camera->gameObject || !camera->isActiveAndEnabled()) return;

    visible_.clear();
    for (const Visual* v : Visual::all()) {
        if (!v->gameObject || v->isDestroyed() || !v->isActiveAndEnabled()) continue;
        if (std::find(scenes.begin(), scenes.end(), &v->scene()) == scenes.end()) continue;
        visible_.push_back(v);
    }
    // The world first, by layer; the screen-space overlay (bars, damage texts, banners) on top.
    std::stable_sort(visible_.begin(), visible_.end(), [](const Visual* a, const Visual* b) {
        return a->screenSpace != b->screenSpace ? !a->screenSpace : a->layer < b->layer;
    });
    for (const Visual* v : visible_) {
        if (v->screenSpace)
            drawScreenVisual(*v);
        else
            drawVisual(*v, *camera);
    }
}

void WorldRenderer::drawScreenVisual(const Visual& v) {
    Vec3 p = v.transform().position();
    Vec2 at{p.x, p.y};
    float size = v.size * v.transform().lossyScale().x;
    float half = size * 0.5f;
    switch (v.shape) {
        case Visual::Shape::Disc:
        case Visual::Shape::Token: painter_.fillCircle(at, half, v.color); break;
        case Visual::Shape::Ring: painter_.ring(at, half, std::max(1.0f, v.lineWidth), v.color); break;
        case Visual::Shape::Square: painter_.fillRect({at.x - half, at.y - half, size, size}, v.color); break;
        case Visual::Shape::Diamond: {
            Vec2 points[4] = {{at.x, at.y - half}, {at.x + half, at.y}, {at.x, at.y + half}, {at.x - half, at.y}};
            painter_.fillPolygon(points, v.color);
            break;
        }
        case Visual::Shape::Triangle: {
            // Points down at what it marks, as an arrow over a head does.
            Vec2 points[3] = {{at.x, at.y + half}, {at.x + half, at.y - half}, {at.x - half, at.y - half}};
            painter_.fillPolygon(points, v.color);
            break;
        }
        case Visual::Shape::Bar: {
            UiRect back{at.x - half, at.y - v.height * 0.5f, size, v.height};
            painter_.fillRect(back, v.color);
            UiRect filled = back;
            filled.width = size * std::clamp(v.fill, 0.0f, 1.0f);
            if (filled.width > 0) painter_.fillRect(filled, v.fillColor);
            break;
        }
        case Visual::Shape::Polyline:
        case Visual::Shape::Polygon:
        case Visual::Shape::Label: break;
    }
    if (!v.label.empty()) drawLabel(v, at);
}

bool WorldRenderer::project(const Camera& camera, std::span<const Vec3> worldPoints,
                            std::vector<Vec2>& out) const {
    out.clear();
    for (Vec3 w : worldPoints) {
        Vec3 s = camera.worldToScreenPoint(w);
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
    if (centerOnScreen.z <= camera.nearClip && v.shape != Visual::Shape::Polyline &&
        v.shape != Visual::Shape::Polygon)
        return;
    Vec2 at{centerOnScreen.x, centerOnScreen.y};

    // Canvas pixels per world unit where the object stands, for line widths.
    Vec3 aside = camera.worldToScreenPoint(center + Vec3{1, 0, 0});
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
                Vec3 base = center + forward * (half * 0.85f);
                world_ = {tip, base + right * (half * 0.45f), base - right * (half * 0.45f)};
                if (project(camera, world_, screen_)) painter_.fillPolygon(screen_, v.outlineColor);
            }
            break;
        case Visual::Shape::Ring:
            circle(center, half, segments, world_);
            if (!project(camera, world_, screen_)) return;
            painter_.outline(screen_, linePixels, v.color);
            break;
        case Visual::Shape::Square:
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
            world_ = {center + forward * half, center - forward * half + right * (half * 0.8f),
                      center - forward * half - right * (half * 0.8f)};
            if (!project(camera, world_, screen_)) return;
            fillWithOutline(v, outlinePixels);
            break;
        case Visual::Shape::Polyline:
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
    if (!v.label.empty()) drawLabel(v, at);
}

void WorldRenderer::drawLabel(const Visual& v, Vec2 at) {
    const CanvasView& view = painter_.view();
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(v.labelSize * view.scale)));
    style.color = v.labelColor;
    style.richText = false;
    const TextTexture& text = texts_.get(v.label, style);
    Vec2 o = view.toOutput(at);
    painter_.drawTextureAt(text.texture, o.x - text.width * 0.5f, o.y - text.height * 0.5f, text.width,
                           text.height);
}

}  // namespace hr
