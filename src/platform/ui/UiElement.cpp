/*
 * Keeps the tree of screen elements and works out where each one lies. A parent owns its children
 * through unique_ptr and a child points back through parent_, so adding and detaching change both
 * sides together. Rectangles are computed on request, not stored: rect() climbs to the root's
 * rootArea_ and comes back down through layoutChildren(), while pointerTargetAt() hands rectangles
 * downward as it searches. Child order matters, as the last child is the first to be offered the
 * pointer.
 */
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace hr {

UiElement::~UiElement() = default;

// Leaves out parent_ and children_: a copy starts outside any tree, as addChild() demands, and
// clone() rebuilds the children.
UiElement::UiElement(const UiElement& other)
    : name(other.name),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      position(other.position),
      size(other.size),
      decorative(other.decorative),
      kind_(other.kind_),
      active_(other.active_),
      rootArea_(other.rootArea_) {}

std::string_view UiElement::nameOf(UiKind kind) {
    switch (kind) {
        case UiKind::Panel:
            return "panel";
        case UiKind::Text:
            return "text";
        case UiKind::Image:
            return "image";
        case UiKind::Button:
            return "button";
        case UiKind::Toggle:
            return "toggle";
        case UiKind::Slider:
            return "slider";
        case UiKind::TextInput:
            return "input";
        case UiKind::Stack:
            return "stack";
        case UiKind::Grid:
            return "grid";
    }
    return "element";
}

bool UiElement::activeInHierarchy() const {
    for (const UiElement* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

int UiElement::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

UiElement& UiElement::addChild(std::unique_ptr<UiElement> element) {
    assert(element && !element->parent_);
    element->parent_ = this;
    children_.push_back(std::move(element));
    return *children_.back();
}

UiElement& UiElement::insertChild(size_t index, std::unique_ptr<UiElement> element) {
    assert(element && !element->parent_);
    element->parent_ = this;
    // An index past the end is cut to the child count: 10 among 3 children inserts at 3, after the
    // last.
    auto at = children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size()));
    return **children_.insert(at, std::move(element));
}

std::unique_ptr<UiElement> UiElement::detach() {
    assert(parent_ && "a root element belongs to whoever loaded it");
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out first; erasing the slot while it still held this element would
    // destroy the element in the middle of its own method.
    std::unique_ptr<UiElement> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void UiElement::setParent(UiElement& newParent, bool keepScreenPosition) {
    assert(!contains(&newParent) && "an element cannot move under itself");
    // Must be read before detach(), because it depends on the old parent's rectangle; the
    // correction afterwards is worked out under the new parent.
    Vec2 oldScreenPosition = keepScreenPosition ? screenPosition() : Vec2{};
    newParent.addChild(detach());
    if (keepScreenPosition) setScreenPosition(oldScreenPosition);
}

bool UiElement::contains(const UiElement* other) const {
    for (const UiElement* e = other; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

UiElement* UiElement::find(std::string_view elementName) {
    return const_cast<UiElement*>(std::as_const(*this).find(elementName));
}

const UiElement* UiElement::find(std::string_view elementName) const {
    if (name == elementName) return this;
    for (const auto& c : children_)
        if (const UiElement* hit = c->find(elementName)) return hit;
    return nullptr;
}

std::vector<UiElement*> UiElement::findAll(std::string_view elementName) {
    std::vector<UiElement*> found;
    std::vector<UiElement*> todo{this};
    while (!todo.empty()) {
        UiElement* e = todo.back();
        todo.pop_back();
        if (e->name == elementName) found.push_back(e);
        // Pushed in reverse so that the stack gives them back first to last; matches come out in
        // the order find() visits the tree.
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) todo.push_back(it->get());
    }
    return found;
}

UiRect UiElement::placeIn(const UiRect& parentRect) const {
    // The anchors mark a span of the parent, `size` is added to its extent, and the pivot is
    // placed within the span and moved by `position`. With parent x 0 and width 200, both anchors
    // 0.5, size 40, pivot 0.5 and position 10, the pivot lands at 110 and the element covers 90 to
    // 130. With anchors 0 and 1, size -20 and position 0, it covers 10 to 190.
    float ax0 = parentRect.x + anchorMin.x * parentRect.width;
    float ax1 = parentRect.x + anchorMax.x * parentRect.width;
    float ay0 = parentRect.y + anchorMin.y * parentRect.height;
    float ay1 = parentRect.y + anchorMax.y * parentRect.height;
    float w = (ax1 - ax0) + size.x;
    float h = (ay1 - ay0) + size.y;
    float pivotX = ax0 + (ax1 - ax0) * pivot.x + position.x;
    float pivotY = ay0 + (ay1 - ay0) * pivot.y + position.y;
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

void UiElement::layoutChildren(const UiRect& self, std::vector<UiRect>& out) const {
    out.clear();
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c->placeIn(self));
}

UiRect UiElement::rect() const {
    if (!parent_) return placeIn(rootArea_);
    std::vector<UiRect> siblings;
    parent_->layoutChildren(parent_->rect(), siblings);
    // Relies on layoutChildren() giving one rectangle per child, in child order.
    return siblings[static_cast<size_t>(siblingIndex())];
}

Vec2 UiElement::screenPosition() const {
    UiRect r = rect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void UiElement::setScreenPosition(Vec2 canvasPoint) {
    // Placement is linear in `position`, so one correction lands the pivot exactly (a container
    // that places its children itself keeps them where it wants them).
    position = position + (canvasPoint - screenPosition());
}

UiElement* UiElement::pointerTargetAt(Vec2 point, const UiRect& self) {
    if (!active_) return nullptr;
    if (!children_.empty()) {
        std::vector<UiRect> rects;
        layoutChildren(self, rects);
        // Children are asked from last to first, and before this element itself. The point is not
        // tested against this element's bounds beforehand, so a child that sticks out of its
        // parent can still be hit.
        for (size_t i = children_.size(); i-- > 0;)
            if (UiElement* hit = children_[i]->pointerTargetAt(point, rects[i])) return hit;
    }
    return takesPointer() && self.contains(point) ? this : nullptr;
}

std::unique_ptr<UiElement> UiElement::clone() const {
    std::unique_ptr<UiElement> copy = cloneSelf();
    for (const auto& c : children_) copy->addChild(c->clone());
    return copy;
}

}  // namespace hr
