#include "core/StartSceneManager.h"

#include "core/DataManager.h"
#include "core/LoginManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

namespace {
constexpr int kNoticeSortOrder = 100;
}

void StartSceneManager::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedSaveProblemOk", [this](const std::string&) { clickedSaveProblemOk(); });
    UiBinder binder(screen, handlers);
    loadingPanel = binder.bind<UiElement>("loadingPanel");
    loadingSlider = binder.bind<UiSlider>("loadingSlider");
    loadingText = binder.bind<UiText>("loadingText");
    playfabPanel = binder.bind<UiElement>("playfabPanel");
    kongGuestPanel = binder.bind<UiElement>("kongGuestPanel");
    saveProblemPanel = binder.bind<UiElement>("saveProblemPanel");
    saveProblemText = binder.bind<UiText>("saveProblemText");
    binder.finish();
    // The login manager outlives this screen: it shows these panels only while they exist.
    if (LoginManager* login = LoginManager::Instance) {
        login->playfabPanel = playfabPanel;
        login->kongGuestPanel = kongGuestPanel;
    }
}

void StartSceneManager::onDestroy() {
    if (LoginManager* login = LoginManager::Instance) {
        if (login->playfabPanel == playfabPanel) login->playfabPanel = nullptr;
        if (login->kongGuestPanel == kongGuestPanel) login->kongGuestPanel = nullptr;
    }
}

void StartSceneManager::start() {
    if (LoginManager::Instance) LoginManager::Instance->loginToPlayFab();
}

bool StartSceneManager::inStartScene() const {
    const Scene* active = SceneManager::Instance ? SceneManager::Instance->activeScene() : nullptr;
    return !active || active->name() == "MainScene";
}

void StartSceneManager::update() {
    if (const LoginManager* login = LoginManager::Instance) {
        if (loadingSlider) loadingSlider->value = login->loadingProgress;
        if (loadingText) loadingText->text = login->loadingText;
    }
    // The next scene has its own screens; only the save notice may stay above them.
    if (loadingPanel && !inStartScene()) loadingPanel->setActive(false);

    DataManager* data = DataManager::Instance;
    if (data && !data->unreadableSaveMessage.empty() && saveProblemPanel && !saveProblemPanel->activeSelf()) {
        saveProblemPanel->setActive(true);
        if (saveProblemText) saveProblemText->text = data->unreadableSaveMessage;
        // Above every screen of the scenes to come, until the player has read it.
        if (auto* canvas = gameObject->getComponent<UiCanvas>()) canvas->sortOrder = kNoticeSortOrder;
        if (SceneManager::Instance) SceneManager::Instance->dontDestroyOnLoad(gameObject);
    }
}

void StartSceneManager::clickedSaveProblemOk() {
    if (DataManager::Instance) DataManager::Instance->unreadableSaveMessage.clear();
    if (saveProblemPanel) saveProblemPanel->setActive(false);
    if (!inStartScene()) scene().destroy(gameObject);
}

}  // namespace hr
