#pragma once
// The start scene's screen: it begins the login before the scene's first frame, shows the
// loading bar and its text as the login and save managers move them, and holds the start-up
// panels (no backend connection, portal guest: its button plays as a guest).

#include "platform/scene/Component.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiSlider;
class UiText;

class StartSceneManager : public Component {
public:
    static inline StartSceneManager* Instance = nullptr;
    static constexpr const char* layoutFile = "start.json";  // in the content's ui folder

    UiElement* loadingPanel = nullptr;
    UiSlider* loadingSlider = nullptr;
    UiText* loadingText = nullptr;
    UiElement* playfabPanel = nullptr;    // no backend and no copy of the save: the game cannot start
    UiElement* kongGuestPanel = nullptr;  // a portal guest: log in to the portal, or play as a guest

    StartSceneManager() { Instance = this; }
    ~StartSceneManager() override {
        if (Instance == this) Instance = nullptr;
    }

    // Registers the screen's handlers and binds its elements; throws UiLoadError naming what is
    // missing.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    void start() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace hr
