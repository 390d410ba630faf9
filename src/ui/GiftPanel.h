#pragma once
// The gift button of the main screen and the panel that shows what a gift brought. The claim
// itself (GameManager::clickedGiftReward) asks the backend whether a gift waits for this player
// today; the button stays disabled while that question is out.

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiText;

struct GiftAmounts {
    int gold = 0;
    int bps = 0;
    int gems = 0;
    int orbs = 0;
    int keys = 0;
    bool doubleSpeed = false;
};

class GiftPanel : public Component {
  public:
    static inline GiftPanel* Instance = nullptr;
    static constexpr const char* layoutFile = "gift.json";

    UiButton* giftButton = nullptr;
    UiElement* giftSuccessPanel = nullptr;  // with its dark background
    UiText* giftGoldText = nullptr;
    UiText* giftBpsText = nullptr;
    UiText* giftGemsText = nullptr;
    UiText* giftOrbsText = nullptr;
    UiText* giftKeysText = nullptr;
    UiText* giftSpeedText = nullptr;

    GiftPanel() { Instance = this; }
    ~GiftPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    void enableButton(bool enabled);
    // Shows the success panel with a line for each part of `gift` that brought anything.
    void showSuccess(const GiftAmounts& gift);
};

}  // namespace hr
