#pragma once
// Applies the loaded save record to the game scene before its first frame and then lets the
// waves start.

#include "platform/scene/Component.h"

namespace hr {

class SceneLoadManager : public Component {
public:
    static inline SceneLoadManager* Instance = nullptr;

    bool gameIsLoaded = false;

    SceneLoadManager() { Instance = this; }
    ~SceneLoadManager() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace hr
