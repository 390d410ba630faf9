#pragma once
// The orc-horde panel: the horde orcs killed so far and the button that sends a horde, which
// waits while a horde runs and through its cooldown. Shown from the orc-horde icon of the main
// screen; it is the screen of UIManager::orcHordePanel.

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiText;

class OrcHordePanel : public Component {
  public:
    static inline OrcHordePanel* Instance = nullptr;
    static constexpr int activeSeconds = 30;
    static constexpr int cooldownSeconds = 1200;

    UiText* orcHordeKillsText = nullptr;
    UiButton* orcHordePlayButton = nullptr;

    OrcHordePanel() { Instance = this; }
    ~OrcHordePanel() override;

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    void onEnable() override { updatePanel(); }
    void updatePanel();
    // The button's countdown follows the clock while the panel is open.
    void update() override;

  private:
    float sinceRefresh_ = 0;
};

}  // namespace hr
