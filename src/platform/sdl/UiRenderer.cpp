/*
 * Walks the element trees of the canvases and paints them through a Painter, with texts coming
 * from the TextTextures cache. Three walks share the same order, parent before children and
 * canvases in sequence: one looks for the last opaque element covering the area, one hashes what
 * would be drawn, and one draws. The drawing walk skips painting until it reaches the cover, but
 * still visits the elements before it, since the cover may lie deeper. The canvas's pressed
 * element, the time and the skip flag are members that draw sets before the walk.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/Painter.h"
#include "platform/sdl/TextTextures.h"
#include "platform/text/TextCatalog.h"
#include "platform/text/Utf8.h"

namespace hr {

namespace {

// How a selectable looks while pressed or when it cannot be used.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Expects a hue of at least 0 and below 360. With saturation 0.45 and value 0.9, c is 0.405 and m
// is 0.495; hue 60 gives h = 1 and x = c, so the result is the yellow (0.9, 0.9, 0.495).
Color fromHsv(float hue, float saturation, float value) {
    float c = value * saturation;
    float h = hue / 60.0f;
    float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    float m = value - c;
    return {r + m, g + m, b + m, 1.0f};
}

float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The first character of a name, upper-cased when it is a Latin letter.
std::string initialOf(std::string_view name) {
    if (name.empty()) return {};
    unsigned char lead = static_cast<unsigned char>(name[0]);
    // The lead byte tells how many bytes the character has, so a three-byte character is kept
    // whole. The length is cut to what the name holds in case it ends too early.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    std::string initial(name.substr(0, std::min(length, name.size())));
    if (length == 1 && initial[0] >= 'a' && initial[0] <= 'z')
        initial[0] = static_cast<char>(initial[0] - 'a' + 'A');
    return initial;
}

// The part of `r` a fill of `amount` shows from the start of `direction` (not radial).
UiRect filledPart(const UiRect& r, float amount, UiImage::FillDirection direction) {
    // An amount of 0.25 from the right of a 200 wide rectangle leaves 50 wide, starting 150 in.
    // Radial has no rectangular part and is treated as left to right, which a slider with that
    // direction would get.
    amount = std::clamp(amount, 0.0f, 1.0f);
    switch (direction) {
        case UiImage::FillDirection::RightToLeft:
            return {r.x + r.width * (1 - amount), r.y, r.width * amount, r.height};
        case UiImage::FillDirection::TopToBottom:
            return {r.x, r.y, r.width, r.height * amount};
        case UiImage::FillDirection::BottomToTop:
            return {r.x, r.y + r.height * (1 - amount), r.width, r.height * amount};
        case UiImage::FillDirection::LeftToRight:
        case UiImage::FillDirection::Radial:
            break;
    }
    return {r.x, r.y, r.width * amount, r.height};
}

// The pie of a radial fill: clockwise from the top, as far as `amount` of a full turn, cut to
// the rectangle.
std::vector<Vec2> radialPart(const UiRect& r, float amount) {
    // Angles run clockwise from the top, with y growing downwards. Each point is where a ray from
    // the centre meets the nearer side. For a 200 by 100 rectangle the first corner lies at about
    // 63 degrees, and half a turn gives five points: the centre, the middle of the top, the two
    // right corners and the middle of the bottom.
    Vec2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto onEdge = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        // A ray parallel to a pair of sides does not meet them; the huge distance lets the other
        // pair win and avoids dividing by almost zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return c + Vec2{dx * t, dy * t};
    };
    float end = std::clamp(amount, 0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
    std::vector<Vec2> points{c};
    // The corners are where the pie's edge turns; in between it runs straight.
    float cornerAngles[4] = {std::atan2(hw, hh), std::numbers::pi_v<float> - std::atan2(hw, hh),
                             std::numbers::pi_v<float> + std::atan2(hw, hh),
                             2.0f * std::numbers::pi_v<float> - std::atan2(hw, hh)};
    points.push_back(onEdge(0));
    for (float a : cornerAngles)
        if (a < end) points.push_back(onEdge(a));
    points.push_back(onEdge(end));
    return points;
}

}  // namespace

Color UiRenderer::spriteColor(std::string_view sprite) {
    // The cast to unsigned char gives bytes above 127 the same value whether char is signed or
    // not, and unsigned multiplication wraps by definition, so a name keeps its colour on
    // different platforms. The remainder, 0 to 359, fits the range that fromHsv needs.
    uint32_t hash = 2166136261u;
    for (char ch : sprite) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    return fromHsv(static_cast<float>(hash % 360), 0.45f, 0.9f);
}

namespace {

// An element that paints every pixel of its rectangle in one opaque colour.
bool paintsOpaque(const UiElement& e) {
    // Must not claim more than drawElement paints, or things that show through would be skipped.
    // An image with a sprite does not count, because drawImage may round its corners by default,
    // and neither does a partly filled or translucent one.
    if (e.kind() == UiKind::Panel || e.kind() == UiKind::Stack || e.kind() == UiKind::Grid) {
        const auto& panel = static_cast<const UiPanel&>(e);
        return panel.color.a >= 1.0f && panel.cornerRadius <= 0;
    }
    if (e.kind() == UiKind::Image) {
        const auto& image = static_cast<const UiImage&>(e);
        return image.sprite.empty() && image.color.a >= 1.0f && image.fillAmount >= 1.0f && image.cornerRadius <= 0;
    }
    return false;
}

bool covers(const UiRect& r, const UiRect& area) {
    return r.x <= area.x && r.y <= area.y && r.x + r.width >= area.x + area.width &&
           r.y + r.height >= area.y + area.height;
}

// The last element in drawing order under `e` (itself included) that covers `area`.
void findCover(const UiElement& e, const UiRect& r, const UiRect& area, const UiElement*& cover) {
    if (!e.activeSelf() || !covers(r, area)) return;  // nothing inside can cover more than its parent
    // A parent is tested before its children and a later match replaces an earlier one, so the
    // last one found is the one drawn on top.
    if (paintsOpaque(e)) cover = &e;
    if (e.children().empty()) return;
    std::vector<UiRect> mine;
    e.layoutChildren(r, mine);
    for (size_t i = 0; i < e.children().size(); ++i) findCover(*e.children()[i], mine[i], area, cover);
}

}  // namespace

const UiElement* UiRenderer::coverFor(std::span<UiCanvas* const> canvases, const UiRect& area) {
    const UiElement* cover = nullptr;
    for (const UiCanvas* canvas : canvases) findCover(canvas->root(), canvas->root().rect(), area, cover);
    return cover;
}

namespace {

// Hashes values byte by byte, in the order they are added. The template takes the raw bytes of a
// value, which suits numbers, bools and enums. A std::string must be passed as a string_view,
// because its own bytes hold a pointer and not the characters.
class Digest {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& value) {
        add(&value, sizeof value);
    }
    void add(std::string_view text) {
        // The length goes in first, so that "ab" followed by "c" differs from "a" followed by
        // "bc".
        add(text.size());
        add(text.data(), text.size());
    }
    void add(const Color& c) {
        for (uint8_t b : {c.r8(), c.g8(), c.b8(), c.a8()}) add(b);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Has to follow what the draw methods read: a property that changes the picture but is not added
// here would leave the signature equal for two different frames. An inactive element adds nothing,
// and its children are not visited, just as in drawTree.
void digest(const UiElement& e, const UiRect& r, const UiSelectable* pressed, Digest& d) {
    if (!e.activeSelf()) return;
    d.add(static_cast<int>(e.kind()));
    d.add(r.x), d.add(r.y), d.add(r.width), d.add(r.height);
    switch (e.kind()) {
        case UiKind::Panel:
        case UiKind::Stack:
        case UiKind::Grid: {
            const auto& p = static_cast<const UiPanel&>(e);
            d.add(p.color), d.add(p.cornerRadius);
            break;
        }
        case UiKind::Text: {
            const auto& t = static_cast<const UiText&>(e);
            // The text as displayed is hashed and not its catalog entry, so a change of language
            // changes the digest too.
            d.add(std::string_view(t.localized ? TextCatalog::instance().display(t.text) : t.text));
            d.add(t.color), d.add(t.fontSize), d.add(t.align), d.add(t.verticalAlign);
            d.add(t.richText), d.add(t.wrap), d.add(t.initialOnly);
            break;
        }
        // The remaining kinds are read as UiImage, and those other than Image as UiSelectable as
        // well. A new kind that derives from neither needs a case of its own above, or these casts
        // would be invalid.
        default: {
            const auto& image = static_cast<const UiImage&>(e);
            d.add(std::string_view(image.sprite)), d.add(image.color), d.add(image.cornerRadius);
            d.add(image.fillAmount), d.add(image.fillDirection);
            if (e.kind() == UiKind::Image) break;
            const auto& s = static_cast<const UiSelectable&>(e);
            d.add(s.interactable), d.add(pressed == &s);
            if (e.kind() == UiKind::Toggle) {
                const auto& t = static_cast<const UiToggle&>(e);
                d.add(t.isOn), d.add(t.checkColor);
            } else if (e.kind() == UiKind::Slider) {
                const auto& sl = static_cast<const UiSlider&>(e);
                d.add(sl.value), d.add(sl.fillColor);
            } else if (e.kind() == UiKind::TextInput) {
                const auto& in = static_cast<const UiTextInput&>(e);
                d.add(std::string_view(in.text)), d.add(std::string_view(TextCatalog::instance().display(in.placeholder)));
                d.add(in.textColor), d.add(in.fontSize);
            }
            break;
        }
    }
    if (e.children().empty()) return;
    std::vector<UiRect> mine;
    e.layoutChildren(r, mine);
    d.add(e.children().size());
    for (size_t i = 0; i < e.children().size(); ++i) digest(*e.children()[i], mine[i], pressed, d);
}

}  // namespace

std::optional<uint64_t> UiRenderer::signature(std::span<UiCanvas* const> canvases) {
    Digest d;
    for (const UiCanvas* canvas : canvases) {
        // The blinking caret depends on the time, which is not part of the digest, so one focused
        // field in any canvas rules out a signature for the whole set.
        if (canvas->focusedInput()) return std::nullopt;
        digest(canvas->root(), canvas->root().rect(), canvas->pressedElement(), d);
    }
    return d.value();
}

void UiRenderer::draw(std::span<UiCanvas* const> canvases, double timeSeconds) {
    time_ = timeSeconds;
    // The first canvas's root stands for the whole area to be covered; with no canvases the area
    // is empty and no cover is found.
    cover_ = coverFor(canvases, canvases.empty() ? UiRect{} : canvases.front()->root().rect());
    skipping_ = cover_ != nullptr;
    for (const UiCanvas* canvas : canvases) {
        // Set anew for each canvas, because drawElement compares elements with it to choose the
        // pressed tint.
        pressed_ = canvas->pressedElement();
        drawTree(canvas->root(), canvas->root().rect(), 0);
    }
    skipping_ = false;
}

void UiRenderer::drawTree(const UiElement& e, UiRect r, int depth) {
    if (!e.activeSelf()) return;
    // Painting starts with the cover itself and goes on for everything after it, including the
    // later canvases.
    if (&e == cover_) skipping_ = false;
    if (!skipping_) drawElement(e, r);
    if (e.children().empty()) return;
    // A deeper call may enlarge the outer vector and move its lists, so the list is looked up
    // again for each child and not held by reference. Siblings reuse the list one level down in
    // turn.
    if (childRects_.size() <= static_cast<size_t>(depth)) childRects_.resize(depth + 1);
    e.layoutChildren(r, childRects_[depth]);
    for (size_t i = 0; i < e.children().size(); ++i)
        drawTree(*e.children()[i], childRects_[depth][i], depth + 1);
}

void UiRenderer::drawElement(const UiElement& e, const UiRect& r) {
    switch (e.kind()) {
        case UiKind::Panel:
        case UiKind::Stack:
        case UiKind::Grid: {
            const auto& panel = static_cast<const UiPanel&>(e);
            if (panel.cornerRadius > 0)
                painter_.fillRoundedRect(r, panel.cornerRadius, panel.color);
            else
                painter_.fillRect(r, panel.color);
            return;
        }
        case UiKind::Text: {
            const auto& t = static_cast<const UiText&>(e);
            // Alignment becomes the share of free space placed before the text, which drawText
            // applies both to the lines in the block and to the block in the rectangle.
            float align = t.align == UiText::HAlign::Left     ? 0.0f
                          : t.align == UiText::HAlign::Center ? 0.5f
                                                              : 1.0f;
            float vertical = t.verticalAlign == UiText::VAlign::Top      ? 0.0f
                             : t.verticalAlign == UiText::VAlign::Middle ? 0.5f
                                                                         : 1.0f;
            const std::string& shown = t.localized ? TextCatalog::instance().display(t.text) : t.text;
            drawText(t.initialOnly ? firstCharacter(shown) : shown, r, t.color, t.fontSize, align, vertical, t.richText, t.wrap);
            return;
        }
        case UiKind::Image: {
            const auto& image = static_cast<const UiImage&>(e);
            drawImage(image, r, image.color);
            return;
        }
        default:
            break;
    }
    const auto& s = static_cast<const UiSelectable&>(e);
    // A slider that cannot be moved is a gauge (a health bar, a countdown), not a greyed-out
    // control, so it keeps its colours.
    bool greyed = !s.interactable && e.kind() != UiKind::Slider;
    // Being disabled wins over being pressed. The disabled tint also halves the alpha, so an
    // opaque control is drawn at 0.5.
    Color tint = greyed           ? multiply(s.color, kDisabledTint)
                 : pressed_ == &s ? multiply(s.color, kPressedTint)
                                  : s.color;
    switch (e.kind()) {
        case UiKind::Button:
            drawImage(s, r, tint);
            break;
        case UiKind::Toggle:
            drawToggle(static_cast<const UiToggle&>(e), r, tint);
            break;
        case UiKind::Slider:
            drawSlider(static_cast<const UiSlider&>(e), r, tint);
            break;
        case UiKind::TextInput:
            drawInput(static_cast<const UiTextInput&>(e), r, tint);
            break;
        default:
            break;
    }
}

void UiRenderer::drawImage(const UiImage& image, const UiRect& r, Color tint) {
    if (image.fillAmount <= 0.0f || tint.a <= 0.0f) return;
    bool radial = image.fillDirection == UiImage::FillDirection::Radial;
    bool partial = image.fillAmount < 1.0f;
    Color color = image.sprite.empty() ? tint : multiply(spriteColor(image.sprite), tint);

    // A partial radial fill is a bare pie: it gets neither rounded corners nor the initial.
    if (partial && radial) {
        painter_.fillPolygon(radialPart(r, image.fillAmount), color);
        return;
    }
    // The whole shape is drawn under a clip, not squeezed into the filled part, so corners and
    // initial keep their place while the amount changes. No path may return between here and the
    // restored clip at the end, or later elements would be cut as well.
    if (partial) painter_.clipTo(filledPart(r, image.fillAmount, image.fillDirection));
    // A negative corner radius means a default: square without a sprite, otherwise a fifth of the
    // shorter side up to 12. A side of 40 gives 8, a side of 100 gives 12.
    float radius = image.cornerRadius >= 0 ? image.cornerRadius
                   : image.sprite.empty()  ? 0.0f
                                           : std::min(12.0f, std::min(r.width, r.height) * 0.2f);
    if (radius > 0)
        painter_.fillRoundedRect(r, radius, color);
    else
        painter_.fillRect(r, color);
    if (!image.sprite.empty()) {
        // The initial names a picture on its own; on a button with a label it would only clutter.
        float side = std::min(r.width, r.height);
        if (side >= 14.0f && image.children().empty()) {
            // Picks a letter that stands out from its ground: an untinted sprite of hue 60 has a
            // luminance of about 0.85 and gets a dark letter, one of hue 240 about 0.54 and gets a
            // white one.
            Color letter =
                luminance(color) > 0.55f ? Color{0.1f, 0.1f, 0.12f, color.a} : Color{1, 1, 1, color.a};
            drawText(initialOf(image.sprite), r, letter, side * 0.55f, 0.5f, 0.5f, false, false);
        }
    }
    if (partial) painter_.clipToOutput(painter_.view().area());
}

void UiRenderer::drawText(std::string_view text, const UiRect& r, Color color, float fontSize, float align,
                          float verticalAlign, bool rich, bool wrap) {
    if (text.empty() || color.a <= 0.0f) return;
    const CanvasView& view = painter_.view();
    TextStyle style;
    // Text is rasterised at its final size in output pixels instead of being stretched: size 24 at
    // scale 1.5 is made at 36. A change of scale therefore makes new textures.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * view.scale)));
    style.color = color;
    style.align = align;
    // At least 1, because 0 would turn wrapping off for a very narrow rectangle.
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(r.width * view.scale)) : 0;
    style.richText = rich;
    const TextTexture& t = texts_.get(text, style);
    UiRect o = view.toOutput(r);
    // The position is in output pixels. A block of 100 centred in 300 is moved by 100; one larger
    // than its rectangle gives a negative offset and overhangs on both sides.
    painter_.drawTextureAt(t.texture, o.x + (o.width - t.width) * align,
                           o.y + (o.height - t.height) * verticalAlign, t.width, t.height);
}

void UiRenderer::drawToggle(const UiToggle& toggle, const UiRect& r, Color tint) {
    // The box is the toggle's square at its left; a label is a child beside it.
    float side = std::min(r.width, r.height);
    UiRect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
    Color boxColor = toggle.sprite.empty() ? tint : multiply(spriteColor(toggle.sprite), tint);
    painter_.fillRoundedRect(box, side * 0.18f, boxColor);
    if (!toggle.isOn) return;
    // Takes just the alpha of the tint, so the mark fades with a disabled toggle but is not
    // darkened by a press.
    Color check = multiply(toggle.checkColor, Color{1, 1, 1, tint.a});
    Vec2 tick[3] = {{box.x + side * 0.22f, box.y + side * 0.52f},
                    {box.x + side * 0.42f, box.y + side * 0.72f},
                    {box.x + side * 0.78f, box.y + side * 0.28f}};
    painter_.polyline(tick, std::max(2.0f, side * 0.13f), check);
}

void UiRenderer::drawSlider(const UiSlider& slider, const UiRect& r, Color tint) {
    painter_.fillRect(r, tint);
    // The value is used as a fraction from 0 to 1, and filledPart clamps what lies outside.
    UiRect fill = filledPart(r, slider.value, slider.fillDirection);
    painter_.fillRect(fill, multiply(slider.fillColor, Color{1, 1, 1, tint.a}));
    if (!slider.interactable) return;
    bool horizontal = slider.fillDirection == UiImage::FillDirection::LeftToRight ||
                      slider.fillDirection == UiImage::FillDirection::RightToLeft;
    // The knob sits on the moving edge of the fill. For a track 200 wide and a value of 0.25 that
    // is 50 from the left when filling left to right, and 150 when filling right to left.
    Vec2 knob =
        horizontal
            ? Vec2{slider.fillDirection == UiImage::FillDirection::LeftToRight ? fill.x + fill.width : fill.x,
                   r.y + r.height * 0.5f}
            : Vec2{r.x + r.width * 0.5f, slider.fillDirection == UiImage::FillDirection::TopToBottom
                                             ? fill.y + fill.height
                                             : fill.y};
    // Larger than half the track's thickness on purpose of reach: a track 20 high gets a knob 32
    // across, which sticks out by 6 on both sides.
    float radius = std::min(r.width, r.height) * 0.8f;
    painter_.fillCircle(knob, radius, Color{0.95f, 0.95f, 0.95f, tint.a});
    painter_.ring(knob, radius, std::max(1.0f, radius * 0.15f), Color{0.2f, 0.2f, 0.2f, tint.a});
}

void UiRenderer::drawInput(const UiTextInput& input, const UiRect& r, Color tint) {
    painter_.fillRoundedRect(r, std::min(8.0f, r.height * 0.2f), tint);
    float pad = std::min(10.0f, r.height * 0.25f);
    UiRect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
    bool empty = input.text.empty();
    Color textColor = empty ? input.textColor.withAlpha(input.textColor.a * 0.5f) : input.textColor;
    // The text is a single unwrapped line, so without the clip a long one would run over the
    // field's edge. The clip is restored before the caret is drawn.
    painter_.clipTo(inner);
    drawText(empty ? TextCatalog::instance().display(input.placeholder) : input.text, inner, textColor, input.fontSize, 0.0f, 0.5f, false,
             false);
    painter_.clipToOutput(painter_.view().area());

    // The caret shows during the first half of each second of the time given to draw.
    bool caretOn = std::fmod(time_, 1.0) < 0.5;
    if (!input.isFocused() || !caretOn) return;
    float textWidth = 0;
    if (!empty) {
        TextStyle style;
        // Size, colour and the remaining style fields must match what drawText used above for the
        // same text. Then the lookup finds the texture just drawn; a difference would create a
        // second one merely to measure it. Dividing by the scale turns its width back into canvas
        // units.
        style.pixelSize = std::max(1, static_cast<int>(std::lround(input.fontSize * painter_.view().scale)));
        style.richText = false;
        style.color = input.textColor;
        textWidth = static_cast<float>(texts_.get(input.text, style).width) / painter_.view().scale;
    }
    // For a text wider than the field the caret stays at the right end of the inner area.
    float caretX = std::min(inner.x + textWidth + 1.0f, inner.x + inner.width);
    float caretHeight = input.fontSize * 1.1f;
    painter_.fillRect({caretX, r.y + (r.height - caretHeight) * 0.5f, 2.0f, caretHeight}, input.textColor);
}

}  // namespace hr
