#include "core/LoginManager.h"

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/backend/BackendTransport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "rewards/SendMsgAndroidUtil.h"

namespace hr {

void LoginManager::awake() {
    if (Instance && Instance != this) {
        scene().destroy(gameObject);
        return;
    }
    Instance = this;
    gameObject->name = "Login Manager";
    if (SceneManager::Instance) SceneManager::Instance->dontDestroyOnLoad(gameObject);
    SendMsgAndroidUtil::LoadScene("MainScene");
}

void LoginManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoginManager::loginToPlayFab() {
    Log::info("logging into playfab...");
    // No login method reaches a backend from this build yet: every attempt fails as an unreachable
    // backend does.
    BackendError noBackend;
    noBackend.operation = "LoginWithEmailAddress";
    noBackend.Error = BackendError::ConnectionError;
    noBackend.ErrorName = "ConnectionError";
    noBackend.ErrorMessage = OfflineTransport::reason;
    OnLoginFailure(noBackend);
}

void LoginManager::OnLoginFailure(const BackendError& error) {
    Log::error("failed to login to playfab");
    Log::error(error.report());
    isConnectedPlayfab = false;
    // A reconnection inside the game scene fails quietly: the game goes on offline.
    const Scene* active = SceneManager::Instance ? SceneManager::Instance->activeScene() : nullptr;
    if (!active || active->name() == "GameScene") return;
    // At start the game plays offline from the device copy.
    if (DataManager::Instance) DataManager::Instance->loadData();
}

}  // namespace hr
