/*
 * Mirrors the enabled state of a scene component onto the active flag of its linked element;
 * without an element, callbacks do nothing.
 */
#include "platform/ui/UiElementLink.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiElement.h"

namespace hr {

void UiElementLink::link(UiElement* element) {
    element_ = element;
    if (element_) element_->setActive(isActiveAndEnabled());
}

void UiElementLink::onEnable() {
    if (element_) element_->setActive(true);
}

void UiElementLink::onDisable() {
    if (element_) element_->setActive(false);
}

}  // namespace hr
