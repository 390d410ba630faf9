#include "combat/TowerManager.h"

namespace hr {

TowerManager::TowerManager() { Instance = this; }

TowerManager::~TowerManager() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace hr
