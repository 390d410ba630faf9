#pragma once
// The UI model: trees of named screen elements laid out on the reference canvas. There is no
// drawing here: game code writes the model, the renderer reads it, and clicks go through it
// (UiCanvas). The kinds of element are in UiWidgets.h and UiLayout.h.
//
// Canvas space is the screen space of Camera.h: pixels of the 1280 x 720 reference canvas, x to
// the right and y DOWN from the top-left corner.
//
// Placement is that of an anchored rectangle: the anchors are fractions of the parent's
// rectangle (0,0 its top-left corner, 1,1 its bottom-right); the element's pivot (a fraction of
// its own rectangle) sits `position` pixels from the anchor point, and its size is the span
// between the two anchors plus `size`. With both anchors at one point the element keeps its
// size and its distance to that point when the parent grows; with anchors at the parent's
// corners it stretches with the parent, keeping its margins.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hr {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

inline constexpr Vec2 kReferenceCanvasSize{1280.0f, 720.0f};

enum class UiKind { Panel, Text, Image, Button, Toggle, Slider, TextInput, Stack, Grid };

class UiElement {
public:
    static constexpr std::string_view kindName = "element";

    virtual ~UiElement();
    UiElement& operator=(const UiElement&) = delete;

    UiKind kind() const { return kind_; }
    // "panel", "text", "button", ...: as the layout files name the kinds.
    static std::string_view nameOf(UiKind kind);

    std::string name;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};  // of the pivot from the anchor point (the anchors' span when stretched)
    Vec2 size{};      // added to the anchors' span
    // Decorative elements never take the pointer: taps go through them to what lies behind.
    bool decorative = false;

    bool activeSelf() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool activeInHierarchy() const;

    UiElement* parent() const { return parent_; }
    const std::vector<std::unique_ptr<UiElement>>& children() const { return children_; }
    UiElement* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    int siblingIndex() const;

    // Takes `element` as the last (topmost) child and returns it.
    UiElement& addChild(std::unique_ptr<UiElement> element);
    // Takes `element` as the child at `index` (the last when past the end) and returns it.
    UiElement& insertChild(size_t index, std::unique_ptr<UiElement> element);
    template <class T>
    T& add(std::string elementName = {}) {
        auto owned = std::make_unique<T>();
        owned->name = std::move(elementName);
        return static_cast<T&>(addChild(std::move(owned)));
    }
    // Moves this element (not a root) under `newParent` as its last child. With
    // `keepScreenPosition` its pivot stays where it is on the canvas; otherwise its layout
    // values are kept and it is placed by its new parent.
    void setParent(UiElement& newParent, bool keepScreenPosition = false);
    // Takes this element (not a root) out of its parent and hands it over.
    std::unique_ptr<UiElement> detach();
    // True when `other` is this element or lies under it.
    bool contains(const UiElement* other) const;

    // The first element named `elementName` in this tree (this one included), depth first.
    UiElement* find(std::string_view elementName);
    const UiElement* find(std::string_view elementName) const;
    // Every element of this tree named `elementName`.
    std::vector<UiElement*> findAll(std::string_view elementName);

    // Where the element is on the canvas.
    UiRect rect() const;
    // The canvas point of the pivot; setting it moves the element there.
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 canvasPoint);
    // A root element is laid out on this area (the whole reference canvas unless the canvas
    // that holds it says otherwise).
    void setRootArea(UiRect area) { rootArea_ = area; }

    // Puts the element at `point` of the parent with its pivot there and the given size; the
    // usual layout of a fixed-size element.
    void setAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
    }

    // This element's rectangle inside its parent's.
    UiRect placeIn(const UiRect& parentRect) const;
    // The rectangles of the children inside `self` (this element's rectangle), in child order.
    // Containers that arrange their children (stacks, grids) decide them here.
    virtual void layoutChildren(const UiRect& self, std::vector<UiRect>& out) const;

    // True when a tap on this element stops here (it draws something there and is not
    // decorative).
    bool takesPointer() const { return !decorative && drawsSomething(); }
    // The topmost active element of this tree at `point` that takes the pointer, or null;
    // `self` is this element's rectangle.
    UiElement* pointerTargetAt(Vec2 point, const UiRect& self);

    // A deep copy: the same fields and a copy of every child, belonging to no parent yet.
    std::unique_ptr<UiElement> clone() const;

protected:
    explicit UiElement(UiKind kind) : kind_(kind) {}
    // Copies the fields; the copy has no parent and no children.
    UiElement(const UiElement& other);

    virtual bool drawsSomething() const { return false; }
    virtual std::unique_ptr<UiElement> cloneSelf() const = 0;

private:
    UiKind kind_;
    bool active_ = true;
    UiElement* parent_ = nullptr;
    std::vector<std::unique_ptr<UiElement>> children_;
    UiRect rootArea_{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
};

}  // namespace hr
