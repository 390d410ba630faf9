#pragma once
// The login manager: the game's connection to its backend, and the start scene's loading bar.
// It lives in the start scene and survives every scene change; a second copy destroys itself.

#include <string>

#include "platform/backend/BackendTypes.h"
#include "platform/scene/Component.h"

namespace hr {

class LoginManager : public Component {
public:
    static inline LoginManager* Instance = nullptr;

    std::string playFabID = "no";     // the backend's identifier of the player after a login
    bool isConnectedPlayfab = false;  // logged in to the backend; every online feature checks it
    bool newAccount = false;          // the last login created a new backend account

    // The start scene's loading bar: the start screen shows these.
    float loadingProgress = 0.0f;  // 0 to 1
    std::string loadingText;

    void awake() override;
    void onDestroy() override;

    // One login attempt.
    void loginToPlayFab();
    // The backend refused a login or could not be reached: the game goes on offline.
    void OnLoginFailure(const BackendError& error);
};

}  // namespace hr
