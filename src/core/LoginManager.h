#pragma once
// The login manager: the game's connection to its backend, and the start scene's loading bar.
// It lives in the start scene and survives every scene change; a second copy destroys itself.
//
// The login follows the platform the settings choose (LoginSettings): on this desktop build the
// machine's device id, the portal's identity for the web-portal build, or the development e-mail
// login. Attempts come at most once every 30 seconds; a login at start that fails plays offline
// from the device copy of the save. The web portal's save lives on the backend: there a refused
// login stops at the connection panel, and a backend that cannot be reached plays from the
// browser's copy when it has one. A portal guest has no backend account: the guest panel invites
// them to log in to the portal, or to play on the browser's copy alone.
// Offline (no backend at all) it never attempts one, but on the web portal, where the attempt is
// what reads the portal's identity.

#include <string>

#include "core/LoginSettings.h"
#include "platform/backend/BackendTypes.h"
#include "platform/scene/Component.h"

namespace hr {

class UiElement;

class LoginManager : public Component {
public:
    static inline LoginManager* Instance = nullptr;

    static constexpr const char* guestUserId = "0";
    static constexpr const char* guestUserName = "Guest";
    static constexpr const char* newPlayerDisplayName = "NewPlayer";
    static constexpr float reconnectThrottle = 30.0f;  // seconds between login attempts

    // ---- The web portal's identity of the player ----
    std::string AuthToken;               // the portal's authentication ticket: a secret, never logged
    std::string KongregateUserId = "0";  // "0" until the portal names the player (its guest id)
    std::string KongregateUsername;
    bool APIInitialized = false;              // the portal has handed over the player's identity
    bool PlayerLoggedIntoKongregate = false;  // logged in to the portal, not a guest

    // ---- The backend ----
    std::string playFabID = "no";     // the backend's identifier of the player after a login
    bool isConnectedPlayfab = false;  // logged in to the backend; every online feature checks it
    bool newAccount = false;          // the last login created a new backend account

    // The start screen's panels, while the start screen exists (it links and unlinks them).
    UiElement* kongGuestPanel = nullptr;  // a portal guest: log in to the portal, or play as a guest
    UiElement* playfabPanel = nullptr;    // no backend and no copy of the save: the game cannot start

    // The start scene's loading bar: the start screen shows these.
    float loadingProgress = 0.0f;  // 0 to 1
    std::string loadingText;

    // Set by the start-up code before the first frame.
    LoginSettings settings;

    void awake() override;
    void onDestroy() override;

    // One login attempt, by platform; dropped when the last one passed less than 30 seconds ago.
    void loginToPlayFab();
    // The portal's hosting page: its interface is ready, with "id|name|ticket".
    void OnKongregateAPILoaded(const std::string& userInfo);
    // The portal login: a guest gets the guest panel; anyone else is logged in to the backend.
    void OnKongregateUserInfo(const std::string& userInfo);
    void loginKongButton() {}
    // The guest panel's choice to play without a portal login: from the browser's own copy of the
    // save, never sent to the backend.
    void playAsGuest();
    void OnLoginSuccess(const LoginResult& result);
    // The backend refused a login or could not be reached.
    void OnLoginFailure(const BackendError& error);

    bool onWebPortal() const { return settings.platform() == LoginPlatform::WebPortal; }

private:
    void sendPortalLogin();
    void loginByDeviceId();
    // Reads or makes this machine's device id into deviceId_; why not, or empty when it has one.
    std::string readDeviceId();
    void loginByTestEmail();
    // The login in answer to which the game chooses its first scene is the one at start.
    bool atStart() const;
    // The start without a backend: the device copy of the save. On the web portal a login the
    // backend refused (`unreachable` false) shows the connection panel instead.
    void startOffline(bool unreachable);
    // Fails as an unreachable backend does, for a login that cannot even be sent.
    void failWithoutSending(const char* operation, const std::string& why);

    std::string deviceId_;  // read or made at the first device login
};

}  // namespace hr
