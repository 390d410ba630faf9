#include "core/LoginManager.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace hr {

void LoginManager::awake() {
    if (Instance && Instance != this) {
        scene().destroy(gameObject);
        return;
    }
    Instance = this;
    gameObject->name = "Login Manager";
    if (SceneManager::Instance) SceneManager::Instance->dontDestroyOnLoad(gameObject);
}

void LoginManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoginManager::loginToPlayFab() {
    Log::info("logging into playfab...");
}

}  // namespace hr
