#pragma once
// The daily-play screen (UIManager::dailyPlayPanel): the streak of consecutive days and the
// gold, blueprints and gems that today's reward pays. Opened by UIManager::clickedDailyPlayButton,
// collected by UIManager::clickedDailyPlayCollect.

#include "platform/scene/Component.h"

namespace hr {

class UIManager;
class UiElement;
class UiHandlers;
class UiText;

class DailyPlayPanel : public Component {
  public:
    static inline DailyPlayPanel* Instance = nullptr;

    UiText* dailyPlayConsecDaysText = nullptr;
    UiText* dailyPlayGoldText = nullptr;
    UiText* dailyPlayBpText = nullptr;
    UiText* dailyPlayGemText = nullptr;

    DailyPlayPanel() { Instance = this; }
    ~DailyPlayPanel() override;

    // Binds `screen` (dailyplay.json) and the HUD's daily-play button handlers; hands the panel
    // to `ui`.
    void bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui);
    // The streak and today's amounts, from the game state.
    void updatePanel();
};

}  // namespace hr
