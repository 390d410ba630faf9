#pragma once
// A scene object that stands for a screen element: the element is shown exactly while the
// object is active in the scene. Game code shows and hides a screen by its object, as it does
// everything else in the scene (and tests read the object's state); the element follows.

#include "platform/scene/Component.h"

namespace hr {

class UiElement;

class UiElementLink : public Component {
  public:
    // Links `element` (which must outlive this link) and shows it or hides it at once.
    void link(UiElement* element);
    UiElement* element() const { return element_; }

    void onEnable() override;
    void onDisable() override;

  private:
    UiElement* element_ = nullptr;
};

}  // namespace hr
