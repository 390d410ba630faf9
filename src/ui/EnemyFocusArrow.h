#pragma once
// The arrow over the enemy the player tapped: it follows that enemy on screen and hides itself
// when there is none.

#include "platform/scene/Component.h"

namespace hr {

class EnemyFocusArrow : public Component {
public:
    void update() override;
};

}  // namespace hr
