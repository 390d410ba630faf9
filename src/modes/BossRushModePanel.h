#pragma once
// The boss-rush panel: how far boss rush can be switched on, the four jump sizes (5, 10, 25, 50
// waves at a time), each open from its highest wave, and which one is on. Shown from the boss-rush
// icon of the main screen; it is the screen of UIManager::bossRushPanel.

#include <array>

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiText;

class BossRushModePanel : public Component {
  public:
    static inline BossRushModePanel* Instance = nullptr;
    static constexpr std::array<int, 4> jumps{5, 10, 25, 50};
    // The highest wave that opens each jump, and where the selection stands behind it.
    static constexpr std::array<int, 4> gateWaves{100, 500, 2500, 7500};
    static constexpr std::array<float, 4> selectionX{-210, -70, 70, 210};

    UiText* activeUntilWaveText = nullptr;
    UiElement* pastMaxWaveObj = nullptr;
    UiElement* selectionBg = nullptr;
    std::array<UiElement*, 4> optionTitles{};
    std::array<UiButton*, 4> optionButtons{};
    std::array<UiElement*, 4> optionLocks{};

    BossRushModePanel() { Instance = this; }
    ~BossRushModePanel() override;

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    void onEnable() override { updatePanel(); }
    void updatePanel();
    // Switches the jump of `num` waves on, or off when it is the one on.
    void clickedButton(int num);
};

}  // namespace hr
