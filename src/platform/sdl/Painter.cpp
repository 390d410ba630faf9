#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hr {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Measured on SDL's software renderer: copying a rectangle costs about as much as blending
// 60 pixels.
constexpr int kWideSpan = 64;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float signedArea(std::span<const Vec2> points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() = default;

int Painter::circleSegments(float radius) const {
    int n = static_cast<int>(radius * view_.scale * 0.5f) + 10;
    return std::clamp(n, 10, 64);
}

void Painter::addContour(std::span<const Vec2> points, int orientation) {
    if (points.size() < 3) return;
    bool reverse = orientation != 0 && (signedArea(points) > 0) != (orientation > 0);
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        size_t ia = reverse ? n - 1 - i : i;
        size_t ib = reverse ? (2 * n - 2 - i) % n : (i + 1) % n;
        Vec2 a = view_.toOutput(points[ia]), b = view_.toOutput(points[ib]);
        if (a.y == b.y) continue;
        if (a.y < b.y)
            edges_.push_back({a.x, a.y, b.x, b.y, 1});
        else
            edges_.push_back({b.x, b.y, a.x, a.y, -1});
    }
}

void Painter::addCircle(Vec2 center, float radius, int orientation) {
    int n = circleSegments(radius);
    scratch_.clear();
    for (int i = 0; i < n; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        scratch_.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    addContour(scratch_, orientation);
}

void Painter::fill(Color c) {
    if (edges_.empty()) return;
    if (c.a <= 0.0f) {
        edges_.clear();
        return;
    }
    float top = edges_.front().y0, bottom = edges_.front().y1;
    for (const Edge& e : edges_) {
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
    }
    // Rows of pixels whose centres lie inside, within the output.
    int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    int endRow = std::min(view_.outputHeight, static_cast<int>(std::ceil(bottom - 0.5f)));
    spans_.clear();
    // Edges by their top, so that each row looks only at the edges it crosses (a map's path has
    // hundreds of edges, a row meets a handful).
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    active_.clear();
    size_t nextEdge = 0;
    for (int row = firstRow; row < endRow; ++row) {
        float y = static_cast<float>(row) + 0.5f;
        while (nextEdge < edges_.size() && edges_[nextEdge].y0 <= y) active_.push_back(&edges_[nextEdge++]);
        std::erase_if(active_, [y](const Edge* e) { return e->y1 <= y; });
        crossings_.clear();
        for (const Edge* e : active_)
            crossings_.push_back({e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->winding});
        std::sort(crossings_.begin(), crossings_.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
            winding += crossings_[i].second;
            if (winding == 0) continue;
            int x0 = std::max(0, static_cast<int>(std::lround(crossings_[i].first)));
            int x1 = std::min(view_.outputWidth, static_cast<int>(std::lround(crossings_[i + 1].first)));
            if (x1 <= x0) continue;
            // Inside on both sides of a crossing: carry on the span begun before it.
            if (!spans_.empty() && spans_.back().y == row && spans_.back().x + spans_.back().w >= x0)
                spans_.back().w = std::max(spans_.back().w, x1 - spans_.back().x);
            else
                spans_.push_back({x0, row, x1 - x0, 1});
        }
    }
    edges_.clear();
    drawSpans(c);
}

void Painter::drawSpans(Color c) {
    if (spans_.empty()) return;
    SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), c.a8());
    // Copying a rectangle costs a fixed toll, blending costs by the pixel: so wide opaque
    // rows are copied and the rest blended (an opaque colour blends to itself).
    auto narrow = spans_.begin();
    if (c.a8() == 255) {
        narrow =
            std::partition(spans_.begin(), spans_.end(), [](const SDL_Rect& r) { return r.w >= kWideSpan; });
        if (narrow != spans_.begin()) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRects(renderer_, spans_.data(), static_cast<int>(narrow - spans_.begin()));
        }
    }
    if (narrow != spans_.end()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRects(renderer_, &*narrow, static_cast<int>(spans_.end() - narrow));
    }
}

void Painter::fillRect(const UiRect& r, Color c) {
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    UiRect o = view_.toOutput(r);
    // Whole pixels, so that rectangles side by side neither overlap nor leave a gap.
    int x0 = static_cast<int>(std::lround(o.x)), y0 = static_cast<int>(std::lround(o.y));
    int x1 = static_cast<int>(std::lround(o.x + o.width)), y1 = static_cast<int>(std::lround(o.y + o.height));
    if (x1 <= x0 || y1 <= y0) return;
    spans_.assign(1, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    drawSpans(c);
}

void Painter::fillOutputRect(const SDL_Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    spans_.assign(1, r);
    drawSpans(c);
}

void Painter::fillRoundedRect(const UiRect& r, float radius, Color c) {
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius * view_.scale < 1.0f) return fillRect(r, c);
    // A tall opaque one (a screen's page) is a plain rectangle between two rounded strips: the
    // rasterizer then only walks the corners' rows. Opaque, the strips may overlap the middle.
    if (c.a >= 1.0f && r.height > 6 * radius) {
        const float strip = 2 * radius;
        fillRect({r.x, r.y + radius, r.width, r.height - 2 * radius}, c);
        fillRoundedRect({r.x, r.y, r.width, strip}, radius, c);
        fillRoundedRect({r.x, r.y + r.height - strip, r.width, strip}, radius, c);
        return;
    }
    int perCorner = std::max(2, circleSegments(radius) / 4);
    scratch_.clear();
    const Vec2 centers[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= perCorner; ++i) {
            float a = kTau * (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / perCorner) / 4.0f;
            scratch_.push_back(centers[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    addContour(scratch_, 0);
    fill(c);
}

void Painter::fillPolygon(std::span<const Vec2> points, Color c) {
    addContour(points, 0);
    fill(c);
}

void Painter::fillCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0) return;
    addCircle(center, radius, 0);
    fill(c);
}

void Painter::ring(Vec2 center, float radius, float width, Color c) {
    if (radius <= 0 || width <= 0) return;
    addCircle(center, radius + width * 0.5f, 1);
    if (radius > width * 0.5f) addCircle(center, radius - width * 0.5f, -1);
    fill(c);
}

void Painter::polyline(std::span<const Vec2> points, float width, Color c) {
    if (points.size() < 2 || width <= 0) return;
    float half = width * 0.5f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i], b = points[i + 1];
        Vec2 d = b - a;
        float len = length(d);
        if (len < 1e-4f) continue;
        Vec2 n{-d.y / len * half, d.x / len * half};
        Vec2 quad[4] = {a + n, a - n, b - n, b + n};
        addContour(quad, 1);
    }
    for (Vec2 p : points) addCircle(p, half, 1);  // round joins and ends
    fill(c);
}

void Painter::outline(std::span<const Vec2> points, float width, Color c) {
    size_t n = points.size();
    if (n < 3 || width <= 0) return;
    float half = width * 0.5f;
    auto normal = [](Vec2 from, Vec2 to) {
        Vec2 d = to - from;
        float len = length(d);
        return len < 1e-6f ? Vec2{} : Vec2{-d.y / len, d.x / len};
    };
    std::vector<Vec2> outer, inner;
    outer.reserve(n);
    inner.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = points[(i + n - 1) % n], at = points[i], next = points[(i + 1) % n];
        Vec2 n0 = normal(prev, at), n1 = normal(at, next);
        Vec2 miter = n0 + n1;
        float len = length(miter);
        miter = len < 1e-6f ? n1 : miter * (1.0f / len);
        // Sharp corners would throw the miter far out: cap it at three half-widths.
        float reach = half / std::max(miter.x * n1.x + miter.y * n1.y, 1.0f / 3.0f);
        outer.push_back(at + miter * reach);
        inner.push_back(at - miter * reach);
    }
    // The two edges of the band run opposite ways round, so only the band between them fills.
    bool outerIsPositive = signedArea(outer) > 0;
    addContour(outer, outerIsPositive ? 1 : -1);
    addContour(inner, outerIsPositive ? -1 : 1);
    fill(c);
}

void Painter::drawTextureAt(SDL_Texture* texture, float outputX, float outputY, int width, int height,
                            float alpha) {
    drawTextureAt(texture, outputX, outputY, width, height, Color{1, 1, 1, alpha});
}

void Painter::drawTextureAt(SDL_Texture* texture, float outputX, float outputY, int width, int height,
                            Color tint) {
    if (!texture) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Textures are shared: every draw sets both, so no tint is left over for the next one.
    SDL_SetTextureColorMod(texture, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(texture, byte(tint.a));
    SDL_Rect dest{static_cast<int>(std::lround(outputX)), static_cast<int>(std::lround(outputY)), width,
                  height};
    SDL_RenderCopy(renderer_, texture, nullptr, &dest);
}

void Painter::clipToOutput(const UiRect& o) {
    SDL_Rect clip{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
                  static_cast<int>(std::ceil(o.width)), static_cast<int>(std::ceil(o.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::clipTo(const UiRect& canvasRect) {
    clipToOutput(view_.toOutput(canvasRect));
}

void Painter::noClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace hr
