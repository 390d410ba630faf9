#pragma once
// The two defeat screens. The regular one tells the wave reached, the best wave and where the next
// artifact unlocks, offers the ways on (continue from half the wave, or restart on the next map
// keeping the heroes) and, with auto restart on, restarts by itself after 45 seconds; the new
// player's one offers the same wave again. Each is the screen of its object
// (UIManager::defeatPanel, defeatNewPlayerPanel), which combat shows on a defeat.

#include "platform/scene/Component.h"

namespace hr {

class GameObject;
class UiElement;
class UiHandlers;
class UiSlider;
class UiText;

class DefeatPanel : public Component {
  public:
    UiText* defeatWaveText = nullptr;
    UiText* defeatHighestWaveText = nullptr;
    UiText* defeatContinueWaveText = nullptr;
    UiText* defeatNextArtifactText = nullptr;
    UiText* restartTimeText = nullptr;
    UiSlider* restartTimeSlider = nullptr;
    UiElement* restartActivePanel = nullptr;
    UiElement* restartInactivePanel = nullptr;
    static constexpr int autoRestartSeconds = 45;
    int restartTime = autoRestartSeconds;  // whole seconds left before the auto restart
    float timer = 0;                       // of the second being counted

    // Binds both defeat screens of `screen`, registers their buttons' handlers and puts the
    // new player's panel on `newPlayerPanel`; problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers, GameObject& newPlayerPanel);

    void onEnable() override { updatePanel(); }
    void updatePanel();
    // Auto restart on or off, from the panel itself.
    void clickedRestartPanel();
    // The auto restart's countdown.
    void update() override;

  private:
    void showRestartTime();
    void showRestartSwitch();
};

// The new player's defeat screen: the wave reached, as combat wrote it.
class DefeatNewPlayerPanel : public Component {
  public:
    UiText* defeatNewPlayerWaveText = nullptr;
    void onEnable() override;
};

}  // namespace hr
