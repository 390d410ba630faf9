#pragma once
// The hero unlock screen: six pull buttons, each opening at its highest wave and drawing from
// three neighbouring rarity pools, bought in batches of 1, 5, 25 or as many as the player can
// pay; and the trade of gems for blueprints and back. A press hands the batch to the results
// panel (NewTowersPanel), which performs it.

#include <array>

#include "platform/scene/Component.h"
#include "ui/ShownWatch.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class TowerUnlockMenu : public Component {
  public:
    static inline TowerUnlockMenu* Instance = nullptr;

    int buyAmtNum = 0;  // 0 x1, 1 x5, 2 x25, 3 as many as affordable
    // After a refresh: the price of each button's batch (cost6_1 blueprints, cost6_2 gems of
    // button 6) and the batch sizes.
    int cost1 = 0, cost2 = 0, cost3 = 0, cost4 = 0, cost5 = 0, cost6_1 = 0, cost6_2 = 0;
    std::array<int, 6> useMult{1, 1, 1, 1, 1, 1};

    UiImage* buyAmtSelBg = nullptr;
    std::array<UiButton*, 4> buyAmtBut{};
    UiButton* tradeButton1 = nullptr;    // gems for blueprints
    UiButton* tradeButton2 = nullptr;    // blueprints for gems
    std::array<UiText*, 4> tradeText{};  // tradeText1 ... tradeText4
    std::array<UiButton*, 6> buttonUnlock{};
    std::array<UiText*, 6> buyText{};         // "购买 x5" on each button
    std::array<UiText*, 7> costText{};        // costText1 ... costText7 (6 and 7 are button 6's)
    std::array<UiElement*, 6> coverButton{};  // [0] unused: button 1 is always open
    // rareClass[k][b]: the bottom (k 0), middle (1) and top (2) share on button b.
    std::array<std::array<UiText*, 6>, 3> rareClass{};

    TowerUnlockMenu() { Instance = this; }
    ~TowerUnlockMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Refreshes itself each time its page of the main menu appears.
    void update() override;
    void updatePanel();
    void clickedBuyAmtButton(int num);
    void clickedButtonUnlock(int buttonNum);
    void buttonTrade(int buttonNum);

  private:
    UiElement* screen_ = nullptr;
    ShownWatch watch_;
};

}  // namespace hr
