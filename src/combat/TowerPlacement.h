#pragma once
// A build slot beside the path: it shows a flag while empty and a ring coloured by the type of
// the hero standing on it.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class GameObject;
class Tower;
class Visual;

class TowerPlacement : public Component {
public:
    int placeNum = 0;  // 1-based slot number on its map
    GameObject* flag = nullptr;
    GameObject* circle = nullptr;
    Ref<Tower> thisTower;
    Visual* circleRenderer = nullptr;

    void start() override;
    // Shows the flag on an empty slot, and colours the ring by the type of the hero on it.
    void updatePlacementObject();
    // The player tapped the slot.
    void onMouseDown() override;
};

}  // namespace hr
