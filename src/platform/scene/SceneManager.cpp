/*
 * Switches between scenes by running a registered builder on a fresh Scene, beside one persistent
 * scene that stays. A background load is a counter advanced once per step; the build itself
 * happens in one go in loadScene, after both scenes have run their frame.
 */
#include "platform/scene/SceneManager.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace hr {

SceneManager* SceneManager::Instance = nullptr;

SceneManager::SceneManager() {
    if (!Instance) Instance = this;
}

SceneManager::~SceneManager() {
    // Goes while Instance is still set, so that an onDestroy in the active scene can reach the
    // manager.
    active_.reset();
    if (Instance == this) Instance = nullptr;
}

void SceneManager::registerScene(const std::string& sceneName, Builder builder) {
    builders_[sceneName] = std::move(builder);
}

void SceneManager::loadScene(const std::string& sceneName) {
    auto it = builders_.find(sceneName);
    if (it == builders_.end()) {
        Log::error("unknown scene " + sceneName);
        return;
    }
    active_.reset();
    active_ = std::make_unique<Scene>(sceneName);
    it->second(*active_);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& sceneName) {
    pending_ = std::make_shared<SceneLoad>();
    pending_->sceneName = sceneName;
    pendingFrames_ = 0;
    return pending_;
}

void SceneManager::dontDestroyOnLoad(GameObject* root) {
    if (!root || &root->scene() == &persistent_) return;
    root->scene().moveObjectTo(root, persistent_);
}

void SceneManager::advanceLoad() {
    if (!pending_) return;
    if (pending_->progress < 0.9f) {
        ++pendingFrames_;
        pending_->progress = 0.9f * static_cast<float>(pendingFrames_) / static_cast<float>(framesToPrepare_);
        if (pending_->progress > 0.9f) pending_->progress = 0.9f;
        return;
    }
    if (!pending_->allowSceneActivation) return;
    // Taken out of pending_ before the builder runs: a builder may start another background load,
    // and that request must survive this one.
    std::shared_ptr<SceneLoad> load = std::move(pending_);
    loadScene(load->sceneName);
    load->progress = 1.0f;
    load->isDone = true;
}

void SceneManager::step(float deltaSeconds) {
    persistent_.step(deltaSeconds);
    if (active_) active_->step(deltaSeconds);
    advanceLoad();
}

}  // namespace hr
