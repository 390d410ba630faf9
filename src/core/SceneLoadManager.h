#pragma once
// The game scene's loader: before the scene's first frame it applies the loaded save record (the
// game state, the map and its camera, the heroes on their slots), repairs and upgrades what old
// or damaged records hold, refreshes the screens and then lets the waves start.

#include "platform/scene/Component.h"

namespace hr {

class SceneLoadManager : public Component {
public:
    static inline SceneLoadManager* Instance = nullptr;

    // False until the record is applied; the per-frame clocks of the game wait for it.
    bool gameIsLoaded = false;

    SceneLoadManager() { Instance = this; }
    ~SceneLoadManager() override {
        if (Instance == this) Instance = nullptr;
    }

    // Runs the load, unless whoever built the scene has applied a record already.
    void start() override;

    // The game-scene load: the save manager's record into the scene, in a fixed order.
    void loadData();
};

}  // namespace hr
