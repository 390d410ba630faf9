#pragma once
// Taps on the battlefield: each press of the pointer is passed, through the main camera, to the
// collider under it (a slot, an enemy), whose components hear of it in onMouseDown. Whether a
// screen element lies in the way is for the receiver to ask (Input::isPointerOverUi), as slots
// and enemies do.

#include "platform/scene/Component.h"

namespace hr {

class WorldTaps : public Component {
  public:
    void update() override;
};

}  // namespace hr
