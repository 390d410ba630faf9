#pragma once
// The compact offer: the three bundles and the shop's second pack, opened from the offer button
// over the battlefield (UIManager::clickedIapAdButton), with a way on to the shop.

#include "platform/scene/Component.h"
#include "rewards/PackAmounts.h"
#include "ui/ShownWatch.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiText;

class AdIapPanel : public Component {
  public:
    static inline AdIapPanel* Instance = nullptr;

    int resGold2 = 0, resGems2 = 0, resOrbs2 = 0;

    UiElement* iapAdPanel = nullptr;
    UiElement* adBundleCover = nullptr;
    UiElement* slayerBundleCover = nullptr;
    UiElement* progressBundleCover = nullptr;
    UiText* goldText = nullptr;
    UiText* bpsText = nullptr;
    UiText* gemsText = nullptr;
    UiText* orbsText = nullptr;

    AdIapPanel() { Instance = this; }
    ~AdIapPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& offerScreen, UiHandlers& handlers);
    // Covers the owned bundles (never uncovers one) and writes the pack's amounts.
    void updatePanel();
    ResourcePack pack() const { return {resGold2, resGems2, resOrbs2}; }

    // Refreshes the offer whenever it comes into view.
    void update() override;

  private:
    ShownWatch shownWatch_;
};

}  // namespace hr
