#pragma once
// The screens of a scene, drawn above the world, and the pointer as the screens see it.
//
// Each frame the canvas reads the pointer (Input.h): a press on an element the player works
// presses it, and lifting the pointer over the same element clicks it: a button calls its
// handler, a toggle flips, a text input takes the keyboard; a slider follows the pointer while
// pressed. A non-interactable element takes the tap and does nothing. Wherever an element
// takes the pointer, Input::isPointerOverUi() is true, so the world behind ignores the tap.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

class UiCanvas : public Component {
public:
    UiCanvas();
    ~UiCanvas() override;

    // Canvases with a higher order are drawn above and take the pointer first.
    int sortOrder = 0;
    UiHandlers handlers;

    // Screens are the children of the root, the first loaded lowest.
    UiElement& root() { return *root_; }
    const UiElement& root() const { return *root_; }
    UiElement& addScreen(std::unique_ptr<UiElement> screen) { return root_->addChild(std::move(screen)); }
    UiElement* find(std::string_view elementName) { return root_->find(elementName); }

    // The canvas size in canvas pixels; the reference canvas unless a test lays it out larger.
    Vec2 size() const { return size_; }
    void setSize(Vec2 canvasSize);

    // The topmost active element at `point` that takes the pointer, or null.
    UiElement* elementAt(Vec2 point);
    // The element the player works that a tap at `point` reaches (it may be non-interactable),
    // or null when the tap reaches none.
    UiSelectable* selectableAt(Vec2 point);

    // The pointer, as Input reports it each frame (update() calls these); tests may call them.
    void pointerDown(Vec2 point);
    void pointerMoved(Vec2 point);
    void pointerUp(Vec2 point);
    void click(Vec2 point) {
        pointerDown(point);
        pointerUp(point);
    }
    // The element being pressed (the renderer shows it pressed), or null.
    const UiSelectable* pressedElement() const { return holds(pressed_) ? pressed_ : nullptr; }
    // The text input that has the keyboard, or null.
    UiTextInput* focusedInput() const;
    void endEdit();

    void update() override;
    void onDisable() override;

    // Every live canvas, lowest first (ties in the order they were made).
    static std::vector<UiCanvas*> canvasesInOrder();
    // True when an active canvas has an element at `point` that takes the pointer.
    static bool isPointOverUi(Vec2 point);

private:
    // No active canvas above this one has an element at `point` that takes the pointer.
    bool isOnTopAt(Vec2 point) const;
    // Looks for `e` in the tree by address alone: the element may have been removed (and its
    // memory gone) since it was pressed or focused.
    bool holds(const UiElement* e) const;

    std::unique_ptr<UiElement> root_;
    Vec2 size_ = kReferenceCanvasSize;
    UiSelectable* pressed_ = nullptr;
    UiTextInput* focused_ = nullptr;
};

}  // namespace hr
