#pragma once
// The offline-gold screen shown on return: the time away and the gold it paid, in one of two
// views (UIManager::offGoldNoIap without the offline perk, with the note of what four hours cut
// off; offGoldYesIap with it). Its collect button is UIManager::clickedOfflineCollectButton.

#include "platform/scene/Component.h"

namespace hr {

class UIManager;
class UiElement;
class UiHandlers;
class UiText;
struct OfflineGoldAmounts;

class OfflineGoldPanel : public Component {
  public:
    static inline OfflineGoldPanel* Instance = nullptr;

    UiText* offGoldNoIapTimeText = nullptr;
    UiText* offGoldYesIapTimeText = nullptr;
    UiText* offGoldNoIapGoldText = nullptr;
    UiText* offGoldYesIapGoldText = nullptr;
    UiText* offGoldNoIapDescText = nullptr;

    OfflineGoldPanel() { Instance = this; }
    ~OfflineGoldPanel() override;

    // Binds `screen` (offlinegold.json), registers its button and hands the two views to `ui`.
    void bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui);
    // Writes `seconds` away and their gold into both views.
    void showReward(int seconds, const OfflineGoldAmounts& amounts);
};

}  // namespace hr
