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
};

}  // namespace hr
