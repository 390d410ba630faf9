#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <numbers>

namespace hr {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() = default;

int Painter::circleSegments(float radius) const {
    int n = static_cast<int>(radius * view_.scale * 0.5f) + 10;
    return std::clamp(n, 10, 64);
}

void Painter::submit(Color c) {
    if (indices_.empty()) return;
    SDL_Color color{c.r8(), c.g8(), c.b8(), c.a8()};
    for (SDL_Vertex& v : vertices_) v.color = color;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Painter::fillRect(const UiRect& r, Color c) {
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    UiRect o = view_.toOutput(r);
    SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), c.a8());
    SDL_FRect rect{o.x, o.y, o.width, o.height};
    SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::fillRoundedRect(const UiRect& r, float radius, Color c) {
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius * view_.scale < 1.0f) return fillRect(r, c);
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
    fillConvex(scratch_, c);
}

void Painter::fillConvex(std::span<const Vec2> points, Color c) {
    if (points.size() < 3 || c.a <= 0.0f) return;
    for (Vec2 p : points) {
        Vec2 o = view_.toOutput(p);
        vertices_.push_back(SDL_Vertex{{o.x, o.y}, {}, {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    submit(c);
}

void Painter::fillPolygon(std::span<const Vec2> points, Color c) {
    size_t n = points.size();
    if (n < 3 || c.a <= 0.0f) return;
    float area = 0;
    for (size_t i = 0; i < n; ++i) area += cross({}, points[i], points[(i + 1) % n]);
    float winding = area >= 0 ? 1.0f : -1.0f;

    std::vector<int> remaining(n);
    for (size_t i = 0; i < n; ++i) {
        remaining[i] = static_cast<int>(i);
        Vec2 o = view_.toOutput(points[i]);
        vertices_.push_back(SDL_Vertex{{o.x, o.y}, {}, {0, 0}});
    }
    // Cut off one ear at a time: a corner that turns the polygon's way with no other point inside.
    size_t guard = n * n;
    while (remaining.size() > 3 && guard-- > 0) {
        size_t m = remaining.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            int a = remaining[(i + m - 1) % m], b = remaining[i], d = remaining[(i + 1) % m];
            if (cross(points[a], points[b], points[d]) * winding <= 0) continue;
            bool empty = true;
            for (int k : remaining) {
                if (k == a || k == b || k == d) continue;
                Vec2 p = points[k];
                if (cross(points[a], points[b], p) * winding >= 0 && cross(points[b], points[d], p) * winding >= 0 &&
                    cross(points[d], points[a], p) * winding >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            indices_.insert(indices_.end(), {a, b, d});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break;  // not a simple polygon: draw what was cut and fan the rest
    }
    for (size_t i = 1; i + 1 < remaining.size(); ++i)
        indices_.insert(indices_.end(), {remaining[0], remaining[i], remaining[i + 1]});
    submit(c);
}

void Painter::fillCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0 || c.a <= 0.0f) return;
    int n = circleSegments(radius);
    Vec2 o = view_.toOutput(center);
    float r = radius * view_.scale;
    vertices_.push_back(SDL_Vertex{{o.x, o.y}, {}, {0, 0}});
    for (int i = 0; i < n; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        vertices_.push_back(SDL_Vertex{{o.x + std::cos(a) * r, o.y + std::sin(a) * r}, {}, {0, 0}});
        indices_.insert(indices_.end(), {0, i + 1, (i + 1) % n + 1});
    }
    submit(c);
}

void Painter::ring(Vec2 center, float radius, float width, Color c) {
    if (radius <= 0 || width <= 0 || c.a <= 0.0f) return;
    int n = circleSegments(radius);
    Vec2 o = view_.toOutput(center);
    float outer = (radius + width * 0.5f) * view_.scale;
    float inner = std::max(0.0f, radius - width * 0.5f) * view_.scale;
    for (int i = 0; i < n; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        float cx = std::cos(a), sy = std::sin(a);
        vertices_.push_back(SDL_Vertex{{o.x + cx * outer, o.y + sy * outer}, {}, {0, 0}});
        vertices_.push_back(SDL_Vertex{{o.x + cx * inner, o.y + sy * inner}, {}, {0, 0}});
        int k = 2 * i, next = 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {k, k + 1, next, next, k + 1, next + 1});
    }
    submit(c);
}

void Painter::polyline(std::span<const Vec2> points, float width, Color c) {
    if (points.size() < 2 || width <= 0 || c.a <= 0.0f) return;
    float half = width * 0.5f * view_.scale;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = view_.toOutput(points[i]), b = view_.toOutput(points[i + 1]);
        Vec2 d = b - a;
        float len = length(d);
        if (len < 1e-4f) continue;
        Vec2 n{-d.y / len * half, d.x / len * half};
        int k = static_cast<int>(vertices_.size());
        for (Vec2 v : {a + n, a - n, b - n, b + n}) vertices_.push_back(SDL_Vertex{{v.x, v.y}, {}, {0, 0}});
        indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    // Round joins (and ends): a small disc at every point, in the same batch.
    int n = std::clamp(static_cast<int>(half * 0.8f) + 6, 6, 24);
    for (Vec2 p : points) {
        Vec2 o = view_.toOutput(p);
        int center = static_cast<int>(vertices_.size());
        vertices_.push_back(SDL_Vertex{{o.x, o.y}, {}, {0, 0}});
        for (int i = 0; i < n; ++i) {
            float a = kTau * static_cast<float>(i) / static_cast<float>(n);
            vertices_.push_back(SDL_Vertex{{o.x + std::cos(a) * half, o.y + std::sin(a) * half}, {}, {0, 0}});
            indices_.insert(indices_.end(), {center, center + 1 + i, center + 1 + (i + 1) % n});
        }
    }
    submit(c);
}

void Painter::outline(std::span<const Vec2> points, float width, Color c) {
    size_t n = points.size();
    if (n < 3 || width <= 0 || c.a <= 0.0f) return;
    float half = width * 0.5f * view_.scale;
    auto normal = [&](Vec2 from, Vec2 to) {
        Vec2 d = to - from;
        float len = length(d);
        return len < 1e-6f ? Vec2{} : Vec2{-d.y / len, d.x / len};
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = view_.toOutput(points[(i + n - 1) % n]), at = view_.toOutput(points[i]),
             next = view_.toOutput(points[(i + 1) % n]);
        Vec2 n0 = normal(prev, at), n1 = normal(at, next);
        Vec2 miter = n0 + n1;
        float len = length(miter);
        miter = len < 1e-6f ? n1 : miter * (1.0f / len);
        float along = miter.x * n1.x + miter.y * n1.y;
        // Sharp corners would throw the miter far out: cap it at three half-widths.
        float reach = half / std::max(along, 1.0f / 3.0f);
        vertices_.push_back(SDL_Vertex{{at.x + miter.x * reach, at.y + miter.y * reach}, {}, {0, 0}});
        vertices_.push_back(SDL_Vertex{{at.x - miter.x * reach, at.y - miter.y * reach}, {}, {0, 0}});
        int k = static_cast<int>(2 * i), m = static_cast<int>(2 * ((i + 1) % n));
        indices_.insert(indices_.end(), {k, k + 1, m, m, k + 1, m + 1});
    }
    submit(c);
}

void Painter::drawTextureAt(SDL_Texture* texture, float outputX, float outputY, int width, int height, float alpha) {
    if (!texture) return;
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
    SDL_FRect dest{std::round(outputX), std::round(outputY), static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
}

void Painter::clipToOutput(const UiRect& o) {
    SDL_Rect clip{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
                  static_cast<int>(std::ceil(o.width)), static_cast<int>(std::ceil(o.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::clipTo(const UiRect& canvasRect) { clipToOutput(view_.toOutput(canvasRect)); }

void Painter::noClip() { SDL_RenderSetClipRect(renderer_, nullptr); }

}  // namespace hr
