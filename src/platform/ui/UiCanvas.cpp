/*
 * Turns each frame's pointer and keyboard state into presses, clicks, slider drags and text
 * editing on one canvas's tree of elements. update() passes a press on only if no canvas above
 * takes it; pressed_ then carries the element from pointerDown() through pointerMoved() to
 * pointerUp(), and focused_ keeps the text input until endEdit(). Both are bare pointers into a
 * tree that may change in between, so holds() is asked whether they are still in it. A shared list
 * of live canvases lets them be sorted and asked as a group.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>

#include "platform/Input.h"

namespace hr {

namespace {
// Every canvas alive, in the order they were made.
std::vector<UiCanvas*>& liveCanvases() {
    static std::vector<UiCanvas*> canvases;
    return canvases;
}
}  // namespace

UiCanvas::UiCanvas() : root_(std::make_unique<UiPanel>()) {
    root_->name = "Canvas";
    root_->stretch();
    // The list holds bare pointers, so the destructor has to take this one out again.
    liveCanvases().push_back(this);
    Input::setPointerOverUiTest(&UiCanvas::isPointOverUi);
}

UiCanvas::~UiCanvas() {
    std::erase(liveCanvases(), this);
}

void UiCanvas::setSize(Vec2 canvasSize) {
    size_ = canvasSize;
    root_->setRootArea({0, 0, size_.x, size_.y});
}

std::vector<UiCanvas*> UiCanvas::canvasesInOrder() {
    std::vector<UiCanvas*> ordered;
    for (UiCanvas* c : liveCanvases())
        if (c->gameObject && c->isActiveAndEnabled()) ordered.push_back(c);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    return ordered;
}

bool UiCanvas::isOnTopAt(Vec2 point) const {
    // Only the canvas on top at the pointer answers a press there. Asked on a press only: the
    // frame loop would otherwise sort the canvases every frame for nothing.
    std::vector<UiCanvas*> canvases = canvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend() && *it != this; ++it)
        if ((*it)->elementAt(point)) return false;
    return true;
}

bool UiCanvas::isPointOverUi(Vec2 point) {
    for (UiCanvas* c : canvasesInOrder())
        if (c->elementAt(point)) return true;
    return false;
}

UiElement* UiCanvas::elementAt(Vec2 point) {
    return root_->pointerTargetAt(point, root_->rect());
}

UiSelectable* UiCanvas::selectableAt(Vec2 point) {
    // The tap goes to the nearest element the player works at or above the element hit, as
    // the label on a button clicks the button.
    for (UiElement* e = elementAt(point); e; e = e->parent())
        if (auto* s = dynamic_cast<UiSelectable*>(e)) return s;
    return nullptr;
}

bool UiCanvas::holds(const UiElement* e) const {
    if (!e) return false;
    // Walks down from the root instead of up from `e`, since reading the parent of a removed
    // element would touch freed memory.
    std::vector<const UiElement*> todo{root_.get()};
    while (!todo.empty()) {
        const UiElement* at = todo.back();
        todo.pop_back();
        if (at == e) return true;
        for (const auto& c : at->children()) todo.push_back(c.get());
    }
    return false;
}

UiTextInput* UiCanvas::focusedInput() const {
    return holds(focused_) ? focused_ : nullptr;
}

void UiCanvas::endEdit() {
    // Looked up before focused_ is cleared. Both focus marks are reset before the handler runs, so
    // a handler that calls focusedInput() gets null and a nested endEdit() returns early.
    UiTextInput* input = focusedInput();
    focused_ = nullptr;
    if (!input) return;
    input->focused_ = false;
    input->callHandler();
}

void UiCanvas::pointerDown(Vec2 point) {
    UiSelectable* target = selectableAt(point);
    if (focusedInput() && target != focused_) endEdit();
    pressed_ = target && target->interactable ? target : nullptr;
    // Makes a slider jump to the pressed point at once, without waiting for a move.
    pointerMoved(point);
}

void UiCanvas::pointerMoved(Vec2 point) {
    if (!holds(pressed_)) return;
    if (auto* slider = dynamic_cast<UiSlider*>(pressed_)) {
        float before = slider->value;
        slider->setValue(slider->valueAt(point, slider->rect()));
        // A pointer held still also comes here each frame; comparing with the earlier value keeps
        // the handler from being called again for no change.
        if (slider->value != before) slider->callHandler();
    }
}

void UiCanvas::pointerUp(Vec2 point) {
    UiSelectable* pressed = holds(pressed_) ? pressed_ : nullptr;
    // Cleared before the checks and the handler, so a cancelled click leaves nothing pressed
    // either.
    pressed_ = nullptr;
    // Lifting the pointer away from what it pressed cancels the click, as on a phone.
    if (!pressed || selectableAt(point) != pressed || !pressed->interactable) return;
    switch (pressed->kind()) {
        case UiKind::Button:
            pressed->callHandler();
            break;
        case UiKind::Toggle: {
            auto* toggle = static_cast<UiToggle*>(pressed);
            toggle->isOn = !toggle->isOn;
            toggle->callHandler();
            break;
        }
        case UiKind::TextInput:
            focused_ = static_cast<UiTextInput*>(pressed);
            focused_->focused_ = true;
            break;
        // A slider needs nothing here: pointerMoved() has already reported its changes.
        default:
            break;
    }
}

void UiCanvas::update() {
    Vec2 p = Input::pointerPosition();
    switch (Input::pointerPhase()) {
        case Input::Phase::Began:
            if (isOnTopAt(p)) pointerDown(p);
            break;
        case Input::Phase::Moved:
        case Input::Phase::Stationary:
            // Not limited to the canvas on top: a canvas without a pressed element of its own
            // ignores moves and lifts.
            pointerMoved(p);
            break;
        case Input::Phase::Ended:
            pointerUp(p);
            break;
        case Input::Phase::None:
            break;
    }

    if (UiTextInput* input = focusedInput()) {
        for (int i = 0; i < Input::backspaces(); ++i) input->backspace();
        input->type(Input::typedText());
        if (Input::submitPressed()) endEdit();
    }
}

void UiCanvas::onDisable() {
    pressed_ = nullptr;
    if (focusedInput()) endEdit();
}

}  // namespace hr
