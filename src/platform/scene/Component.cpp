#include "platform/scene/Component.h"

namespace hr {

// Only classes with an update() of their own are in the frame loop (see Scene::addComponent).
void Component::update() {}

}  // namespace hr
