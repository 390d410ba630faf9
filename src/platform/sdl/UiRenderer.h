#pragma once
// Draws the screens of the canvases, each element over its parent and later siblings over
// earlier ones, exactly as the model holds them. Pictures are drawn, not loaded: a sprite is a
// rounded rectangle coloured after its name with the name's initial.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLayout.h"

namespace hr {

class Painter;
class TextTextures;

class UiRenderer {
public:
    UiRenderer(Painter& painter, TextTextures& texts) : painter_(painter), texts_(texts) {}

    // `timeSeconds` makes the text caret blink. Only what shows is drawn: a screen that hides
    // the whole canvas under an opaque element (coverFor) is drawn from that element on.
    void draw(std::span<UiCanvas* const> canvases, double timeSeconds);

    // The topmost shown element that hides all of `area` under one opaque colour, or null: under
    // it neither the world nor any screen shows.
    static const UiElement* coverFor(std::span<UiCanvas* const> canvases, const UiRect& area);

    // The colour a sprite is shown in before its tint: the same name always gives the same colour.
    static Color spriteColor(std::string_view sprite);

    // A digest of everything the screens of `canvases` would draw (what is shown, where, in
    // which colours and texts, in the language shown): equal digests draw equal frames. Empty
    // while a text field has the keyboard, whose caret blinks.
    static std::optional<uint64_t> signature(std::span<UiCanvas* const> canvases);

private:
    // `r` by value: the lists of child rectangles grow while the tree is walked.
    void drawTree(const UiElement& e, UiRect r, int depth);
    void drawElement(const UiElement& e, const UiRect& r);
    void drawImage(const UiImage& image, const UiRect& r, Color tint);
    void drawText(std::string_view text, const UiRect& r, Color color, float fontSize, float align,
                  float verticalAlign, bool rich, bool wrap);
    void drawToggle(const UiToggle& toggle, const UiRect& r, Color tint);
    void drawSlider(const UiSlider& slider, const UiRect& r, Color tint);
    void drawInput(const UiTextInput& input, const UiRect& r, Color tint);

    Painter& painter_;
    TextTextures& texts_;
    double time_ = 0;
    const UiSelectable* pressed_ = nullptr;  // of the canvas being drawn
    const UiElement* cover_ = nullptr;       // nothing drawn before it shows
    bool skipping_ = false;
    // One list of child rectangles per tree depth, kept from frame to frame.
    std::vector<std::vector<UiRect>> childRects_;
};

}  // namespace hr
