#pragma once
// The upgrade menu of the hero on the selected slot: buying levels and level milestones, and
// taking the hero off its slot. Exotic heroes, which have no levels, get a read-only view of
// their ability and passive skills instead. The menu is the screen of the upgrade-menu object
// (TowerManager::upgradeTowerMenu): showing the object shows the menu for the selected hero.

#include <array>

#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class TowerUpgradeMenu : public Component {
public:
    static inline TowerUpgradeMenu* Instance = nullptr;

    Tower* thisTower = nullptr;
    int savedGold = 0;
    int useLevelCost = 0;

    // ---- The regular view ----
    UiElement* upgradeMenu = nullptr;  // the level part
    UiButton* upgradeButton = nullptr;
    UiText* upgTitleText = nullptr;
    UiText* upgDpsText = nullptr;
    UiText* upgCostText = nullptr;
    UiElement* milestoneMenu = nullptr;  // the milestone part
    UiButton* milestoneButton = nullptr;
    UiText* mileTitleText = nullptr;
    UiText* mileDpsText = nullptr;
    UiText* mileCostText = nullptr;
    UiText* nameText = nullptr;
    UiText* levelText = nullptr;
    UiImage* towerIcon = nullptr;
    UiText* dmgText = nullptr;
    UiText* speedText = nullptr;
    UiImage* spellIcon = nullptr;
    UiText* spellText = nullptr;
    std::array<UiElement*, 8> stars{};  // stars1 ... stars8, one group per rarity
    UiElement* buttonHighlight = nullptr;
    UiButton* moveTowerButton = nullptr;
    UiText* moveTowerText = nullptr;
    UiButton* moveTowerButton2 = nullptr;
    UiText* moveTowerText2 = nullptr;

    // ---- The exotic view ----
    UiElement* exoticMenu = nullptr;
    UiImage* exoticRarityImage = nullptr;
    UiText* exoticNameText = nullptr;
    UiImage* exoticIcon = nullptr;
    UiImage* exoticActiveIcon = nullptr;
    UiText* exoticActiveTitle = nullptr;
    UiText* exoticActiveTime = nullptr;
    std::array<UiImage*, 5> exoticPassiveIcon{};  // exoticPassiveIcon1 ... 5
    std::array<UiText*, 5> exoticPassiveTitle{};

    TowerUpgradeMenu() { Instance = this; }
    ~TowerUpgradeMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the fields to the menu's screen and registers its buttons' handlers; the binder's
    // problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Shows the menu's figures for `hero` (whether or not the menu is on screen).
    void open(Tower* hero);
    // Rebuilds the whole menu from the hero and the player's gold.
    void updateMenu();
    // Shown: the hero on the selected slot.
    void onEnable() override;
    // Prices turn affordable or not as gold changes; an exotic hero's ability timer runs.
    void update() override;

    void buttonUpgrade();
    void buttonLevelMilestone();
    void buttonRemove();
    // The hero's information sheet, once the tutorial is over.
    void buttonInfo();

    // The price of the next level after the skill-tree discount.
    static int discountedLevelCost(const Tower& hero);
    static int milestoneCost(const Tower& hero);
    // True when the next purchase is the milestone rather than a level.
    static bool atMilestone(const Tower& hero);

  private:
    void updateExoticView();
    void updateExoticAbilityLine();
    void updateRemoveButtons();
    void updatePurchase(UiButton* button, UiText* title, UiText* gain, UiText* price, bool affordable);
};

}  // namespace hr
