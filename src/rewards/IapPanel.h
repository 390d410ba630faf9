#pragma once
// The shop, the main menu's sixth tab: the perks, the bundles and five resource packs, each with
// the watch button of its reward video where it has one. Owned offers are covered; the packs'
// amounts follow the best wave and the perks.

#include <array>

#include "platform/scene/Component.h"
#include "rewards/PackAmounts.h"
#include "ui/ShownWatch.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiText;

class IapPanel : public Component {
  public:
    static inline IapPanel* Instance = nullptr;

    // The amounts of packs 1 to 5 (resGold1 ... resGold5 at index 0 ... 4) as last shown.
    std::array<int, 5> resGold{}, resGems{}, resOrbs{};

    UiElement* screen = nullptr;
    UiElement* skipAdsCoverMobile = nullptr;
    UiElement* adRewardsCoverMobile = nullptr;
    UiElement* gameSpeedCoverMobile = nullptr;
    UiElement* heroDamageCoverMobile = nullptr;
    UiElement* goldDropCoverMobile = nullptr;
    UiElement* rarerHeroesCoverMobile = nullptr;
    UiElement* adBundleCoverMobile = nullptr;
    UiElement* slayerBundleCoverMobile = nullptr;
    UiElement* progressBundleCoverMobile = nullptr;
    std::array<UiText*, 5> goldTexts{}, bpsTexts{}, gemsTexts{}, orbsTexts{};

    IapPanel() { Instance = this; }
    ~IapPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& shopScreen, UiHandlers& handlers);
    // Covers every owned offer (a cover is never taken away here) and writes the packs' amounts.
    void updatePanel();
    bool isShowing() const;
    // Pack `packNum` (1 to 5) as last shown.
    ResourcePack pack(int packNum) const;

    // Refreshes the shop whenever it comes into view.
    void update() override;

  private:
    ShownWatch shownWatch_;
};

}  // namespace hr
