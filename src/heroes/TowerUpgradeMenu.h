#pragma once
// The upgrade menu of the hero on the selected slot: buying levels and level milestones, and
// taking the hero off its slot. (Its texts and colours are rebuilt by updateMenu.)

#include "platform/scene/Component.h"

namespace hr {

class Tower;

class TowerUpgradeMenu : public Component {
public:
    static inline TowerUpgradeMenu* Instance = nullptr;

    Tower* thisTower = nullptr;
    int savedGold = 0;
    int useLevelCost = 0;

    TowerUpgradeMenu() { Instance = this; }
    ~TowerUpgradeMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    // Shows the menu for the hero on the selected slot.
    void open(Tower* hero);
    void updateMenu();
    void update() override;

    void buttonUpgrade();
    void buttonLevelMilestone();
    void buttonRemove();

    // The price of the next level after the skill-tree discount.
    static int discountedLevelCost(const Tower& hero);
    static int milestoneCost(const Tower& hero);
    // True when the next purchase is the milestone rather than a level.
    static bool atMilestone(const Tower& hero);
};

}  // namespace hr
