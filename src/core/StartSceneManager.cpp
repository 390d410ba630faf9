/*
 * Connects the start screen to the login manager in both directions. Binding hands the login
 * manager the two panels it may show, start sets off the login, and each update copies its
 * progress and text into the loading bar. On destruction the panels are taken back.
 */
#include "core/StartSceneManager.h"

#include "core/LoginManager.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

void StartSceneManager::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedPlayAsGuest", [](const std::string&) {
        if (LoginManager* login = LoginManager::Instance) login->playAsGuest();
    });
    UiBinder binder(screen, handlers);
    loadingPanel = binder.bind<UiElement>("loadingPanel");
    loadingSlider = binder.bind<UiSlider>("loadingSlider");
    loadingText = binder.bind<UiText>("loadingText");
    playfabPanel = binder.bind<UiElement>("playfabPanel");
    kongGuestPanel = binder.bind<UiElement>("kongGuestPanel");
    binder.finish();
    // The login manager outlives this screen: it shows these panels only while they exist.
    if (LoginManager* login = LoginManager::Instance) {
        login->playfabPanel = playfabPanel;
        login->kongGuestPanel = kongGuestPanel;
    }
}

void StartSceneManager::onDestroy() {
    if (LoginManager* login = LoginManager::Instance) {
        // Cleared only if it still points to this screen's panel, so a newer start screen's panels
        // stay in place.
        if (login->playfabPanel == playfabPanel) login->playfabPanel = nullptr;
        if (login->kongGuestPanel == kongGuestPanel) login->kongGuestPanel = nullptr;
    }
}

void StartSceneManager::start() {
    if (LoginManager::Instance) LoginManager::Instance->loginToPlayFab();
}

void StartSceneManager::update() {
    // Polled each frame; the null checks cover updates without a login manager or before the
    // elements are bound.
    if (const LoginManager* login = LoginManager::Instance) {
        if (loadingSlider) loadingSlider->value = login->loadingProgress;
        if (loadingText) loadingText->text = login->loadingText;
    }
}

}  // namespace hr
