#include "core/LoginManager.h"

#include <array>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/backend/BackendClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/DeviceId.h"
#include "platform/store/PreferencesStore.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiElement.h"
#include "rewards/SendMsgAndroidUtil.h"

namespace hr {

namespace {

// "id|name|ticket": the ticket is everything after the second "|"; missing parts are empty.
std::array<std::string, 3> splitPortalIdentity(const std::string& userInfo) {
    std::array<std::string, 3> parts;
    size_t from = 0;
    for (size_t i = 0; i < 2; ++i) {
        const size_t bar = userInfo.find('|', from);
        parts[i] = userInfo.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
    parts[2] = userInfo.substr(from);
    return parts;
}

// Backend answers may come after this login manager has gone; they go to the one there is then.
BackendResultCallback<LoginResult> onResult() {
    return [](const LoginResult& result) {
        if (LoginManager::Instance) LoginManager::Instance->OnLoginSuccess(result);
    };
}

BackendErrorCallback onError() {
    return [](const BackendError& error) {
        if (LoginManager::Instance) LoginManager::Instance->OnLoginFailure(error);
    };
}

}  // namespace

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

// ---- Login attempts ----

void LoginManager::loginToPlayFab() {
    // Without a backend there is nobody to log in to: the start goes straight on to the device
    // copy of the save, and later asks (an autosave's) are nothing to report.
    // The machine's identity is still read or made at the start, so that a data folder that
    // cannot keep it is told now rather than at the first start with a backend.
    if (settings.offline && !onWebPortal()) {
        if (!atStart()) return;
        if (settings.platform() == LoginPlatform::Device) readDeviceId();
        startOffline(true);
        return;
    }
    Log::info("logging into playfab...");
    // The clock runs on the save manager, which counts it while the game scene plays.
    DataManager* data = DataManager::Instance;
    if (data && data->lastReconnectAttempt < reconnectThrottle) {
        Log::info("attempting to connect to server too often... waiting " +
                  formatNumber(reconnectThrottle - data->lastReconnectAttempt, NumberForm::F2) + "s");
        return;
    }
    if (data) data->lastReconnectAttempt = 0.0f;

    switch (settings.platform()) {
        case LoginPlatform::WebPortal:
            Log::info("initializing kong api");
            if (PlayerLoggedIntoKongregate) {
                sendPortalLogin();
            } else if (!APIInitialized) {
                // On the desktop the settings stand in for the portal's hosting page, which hands the
                // identity over once its interface is ready: the login then goes on from there.
                OnKongregateAPILoaded(settings.portalIdentity);
            }
            return;
        case LoginPlatform::TestEmail:
            Log::info("connecting to server via custom test email");
            loginByTestEmail();
            return;
        case LoginPlatform::Device:
            Log::info("connecting to server via desktop device id");
            loginByDeviceId();
            return;
    }
}

std::string LoginManager::readDeviceId() {
    if (!deviceId_.empty()) return {};
    std::filesystem::path folder = settings.dataDir;
    if (folder.empty() && PreferencesStore::Instance) folder = PreferencesStore::Instance->folder();
    if (folder.empty()) return "no data folder for the device id";
    deviceId_ = loadOrCreateDeviceId(folder);
    return deviceId_.empty() ? "no device id" : "";
}

void LoginManager::loginByDeviceId() {
    if (std::string why = readDeviceId(); !why.empty())
        return failWithoutSending("LoginWithAndroidDeviceID", why);
    BackendClient* client = BackendClient::Instance;
    if (!client) return failWithoutSending("LoginWithAndroidDeviceID", "no backend client");
    client->LoginWithAndroidDeviceID({settings.deviceTitleId, deviceId_, true}, onResult(), onError());
}

void LoginManager::loginByTestEmail() {
    BackendClient* client = BackendClient::Instance;
    if (!client) return failWithoutSending("LoginWithEmailAddress", "no backend client");
    client->LoginWithEmailAddress({settings.deviceTitleId, settings.testEmail, settings.testPassword},
                                  onResult(), onError());
}

void LoginManager::sendPortalLogin() {
    BackendClient* client = BackendClient::Instance;
    if (!client) return failWithoutSending("LoginWithKongregate", "no backend client");
    client->LoginWithKongregate({settings.portalTitleId, KongregateUserId, AuthToken, true}, onResult(),
                                onError());
}

void LoginManager::failWithoutSending(const char* operation, const std::string& why) {
    BackendError error;
    error.operation = operation;
    error.Error = BackendError::ConnectionError;
    error.ErrorName = "ConnectionError";
    error.ErrorMessage = why;
    OnLoginFailure(error);
}

// ---- The portal ----

void LoginManager::OnKongregateAPILoaded(const std::string& userInfo) {
    APIInitialized = true;
    OnKongregateUserInfo(userInfo);
}

void LoginManager::OnKongregateUserInfo(const std::string& userInfo) {
    auto [userId, userName, ticket] = splitPortalIdentity(userInfo);
    KongregateUserId = std::move(userId);
    KongregateUsername = std::move(userName);
    AuthToken = std::move(ticket);
    // A guest has no backend account: the game starts once they choose to play as a guest.
    if (KongregateUsername == guestUserName || KongregateUserId == guestUserId) {
        show(kongGuestPanel, true);
        return;
    }
    if (KongregateUserId.empty() || AuthToken.empty()) {
        Log::error("the portal's identity has no user id or no ticket: no login");
        show(kongGuestPanel, true);
        return;
    }
    show(kongGuestPanel, false);
    PlayerLoggedIntoKongregate = true;
    sendPortalLogin();
}

void LoginManager::playAsGuest() {
    if (PlayerLoggedIntoKongregate) return;  // the portal has named the player since
    show(kongGuestPanel, false);
    Log::info("playing as a portal guest");
    if (atStart() && DataManager::Instance) DataManager::Instance->loadData();
}

// ---- Answers ----

bool LoginManager::atStart() const {
    const Scene* active = SceneManager::Instance ? SceneManager::Instance->activeScene() : nullptr;
    return active && active->name() != "GameScene";
}

void LoginManager::OnLoginSuccess(const LoginResult& result) {
    Log::error("successfully logged into playfab");
    isConnectedPlayfab = true;
    playFabID = result.PlayFabId;
    if (result.NewlyCreated) {
        newAccount = true;
        if (DataManager* data = DataManager::Instance)
            data->updatePlayfabDisplayName(PlayerLoggedIntoKongregate ? KongregateUsername
                                                                      : newPlayerDisplayName);
    }
    DataManager* data = DataManager::Instance;
    if (!data) return;
    // A reconnection inside the game scene loads nothing; on the web portal it first looks
    // whether the backend's copy went ahead of the game in play meanwhile.
    if (atStart())
        data->loadData();
    else if (onWebPortal())
        data->checkServerCopy();
}

void LoginManager::OnLoginFailure(const BackendError& error) {
    Log::error("failed to login to playfab");
    Log::error(error.report());
    isConnectedPlayfab = false;
    // Inside the game scene the game goes on offline.
    if (atStart()) startOffline(error.unreachable());
}

void LoginManager::startOffline(bool unreachable) {
    // A refused portal login is not a lost connection: the browser's copy is for the latter.
    if (onWebPortal() && !unreachable) {
        show(playfabPanel, true);
        return;
    }
    if (DataManager::Instance) DataManager::Instance->loadData();
}

}  // namespace hr
