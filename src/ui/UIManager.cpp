#include "ui/UIManager.h"

namespace hr {

UIManager::UIManager() { Instance = this; }

UIManager::~UIManager() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace hr
