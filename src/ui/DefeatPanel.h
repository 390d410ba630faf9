#pragma once
// The two defeat screens in their first, short form. The regular one tells the wave reached and
// offers the ways on (continue from half the wave, or restart on the next map keeping the
// heroes); the new player's one offers the same wave again. Each is the screen of its object
// (UIManager::defeatPanel, defeatNewPlayerPanel), which combat shows on a defeat.

#include "platform/scene/Component.h"

namespace hr {

class GameObject;
class UiElement;
class UiHandlers;
class UiText;

class DefeatPanel : public Component {
  public:
    UiText* defeatWaveText = nullptr;
    UiText* defeatHighestWaveText = nullptr;
    UiText* defeatContinueWaveText = nullptr;

    // Binds both defeat screens of `screen`, registers their buttons' handlers and puts the
    // new player's panel on `newPlayerPanel`; problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers, GameObject& newPlayerPanel);

    void onEnable() override { updatePanel(); }
    void updatePanel();
};

// The new player's defeat screen: the wave reached, as combat wrote it.
class DefeatNewPlayerPanel : public Component {
  public:
    UiText* defeatNewPlayerWaveText = nullptr;
    void onEnable() override;
};

}  // namespace hr
