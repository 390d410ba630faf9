#pragma once
// The epic-boss panel: the boss to come (one of six, in turn), the health it keeps between
// summons, the bosses killed, and the summon button with its four-hour wait. Shown from the
// epic-boss icon of the main screen; it is the screen of UIManager::epicBossPanel.

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiSlider;
class UiText;

class EpicBossPanel : public Component {
  public:
    static inline EpicBossPanel* Instance = nullptr;
    static constexpr int requiredWave = 25;
    static constexpr int summonCooldownSeconds = 14400;

    UiText* bossName = nullptr;
    UiSlider* hpSlider = nullptr;
    UiText* hpText = nullptr;
    UiText* numKilledText = nullptr;
    UiElement* notConnectedButton = nullptr;
    UiElement* notAtReqWaveButton = nullptr;
    UiButton* summonButton = nullptr;

    EpicBossPanel() { Instance = this; }
    ~EpicBossPanel() override;

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    void onEnable() override { updatePanel(); }
    void updatePanel();
    void clickedSummonButton();
};

}  // namespace hr
