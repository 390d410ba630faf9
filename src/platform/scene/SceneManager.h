#pragma once
// Owns the scene being played and the scene of objects that survive scene changes, and loads
// scenes by name from registered builders, at once or in the background with a progress figure.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"

namespace hr {

class GameObject;

// A background scene load. `progress` climbs to 0.9 while the scene is prepared and stops there
// until `allowSceneActivation` is set; the switch then happens at the next frame and `isDone`
// becomes true.
struct SceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void registerScene(const std::string& sceneName, Builder builder);
    bool hasScene(const std::string& sceneName) const { return builders_.count(sceneName) > 0; }

    // Replaces the active scene now (the old one is destroyed first).
    void loadScene(const std::string& sceneName);
    // Starts a background load; how many frames preparing takes is set by `framesToPrepare`.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& sceneName);
    void setFramesToPrepare(int frames) { framesToPrepare_ = frames < 1 ? 1 : frames; }

    // Keeps a root object (and its subtree) alive through every later scene change.
    void dontDestroyOnLoad(GameObject* root);

    // One frame: the surviving objects first, then the active scene, then any load due.
    void step(float deltaSeconds);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return persistent_; }

    static SceneManager* Instance;

private:
    void advanceLoad();

    Scene persistent_{"DontDestroyOnLoad"};
    std::unique_ptr<Scene> active_;
    std::map<std::string, Builder> builders_;
    std::shared_ptr<SceneLoad> pending_;
    int pendingFrames_ = 0;
    int framesToPrepare_ = 3;
};

}  // namespace hr
