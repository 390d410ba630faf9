// The upgrade menu as the player sees and works it: its texts, colours and button states,
// pressed through the screen.

#include <gtest/gtest.h>

#include "heroes/TowerUpgradeMenu.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Drives the upgrade menu through taps on slots and buttons, and checks both what it shows and
// what a purchase or removal does to the hero and the gold. Tests set gold, skill nodes or timers
// directly, then tap a slot to open the menu or run a frame so that it catches up. Button presses
// go through the canvas at the widget's centre, so a disabled button is tried in the same way as
// an enabled one.
class UpgradeMenuScreen : public GameFixture {
  protected:
    TowerUpgradeMenu& menu() { return *TowerUpgradeMenu::Instance; }
    // Slots are numbered from one, the list from zero.
    TowerPlacement& slot(int num) { return *towers().listTowerPlacements[static_cast<size_t>(num - 1)]; }

    // Places the hero, then selects its slot as a tap would: the menu opens on it.
    Tower& open(int towerID, int slotNum) {
        // The hero must stand on the slot before the tap, which opens the menu for it. The tap is
        // a toggle: another one on the same slot closes the menu.
        Tower& h = place(towerID, slotNum);
        towers().clickedTowerPlacement(&slot(slotNum));
        EXPECT_TRUE(towers().upgradeTowerMenu->activeSelf());
        return h;
    }

    // A tap on the middle of `e`, through the screen's canvas.
    void press(const UiElement& e) {
        // A failed assertion returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(e.activeInHierarchy()) << e.name << " is not on screen";
        scene->findComponent<UiCanvas>()->click(e.rect().center());
    }
};

TEST_F(UpgradeMenuScreen, AFreshHeroCostsFiveAndReachesItsMilestoneAfterTwentyFourLevels) {
    game().resGold = 100000;
    Tower& h = open(111, 1);
    EXPECT_EQ(menu().nameText->text, h.subClass->towerName);
    EXPECT_EQ(menu().levelText->text, "Lv. 1");
    EXPECT_EQ(menu().upgCostText->text, "5");
    EXPECT_EQ(menu().speedText->text, "速度: <color=blue>均衡</color>");
    EXPECT_TRUE(menu().upgradeMenu->activeSelf());
    EXPECT_FALSE(menu().milestoneMenu->activeSelf());
    for (size_t r = 0; r < 8; ++r) EXPECT_EQ(menu().stars[r]->activeSelf(), r == 0) << "stars" << r + 1;

    // Each press pays 5 times the current level, from 5 at level 1 to 120 at level 24. That is 5 ×
    // 300 = 1500 in all, which leaves 98,500.
    for (int i = 0; i < 24; ++i) press(*menu().upgradeButton);
    EXPECT_EQ(h.level, 25);
    EXPECT_EQ(menu().levelText->text, "Lv. 25");
    EXPECT_FALSE(menu().upgradeMenu->activeSelf());
    EXPECT_TRUE(menu().milestoneMenu->activeSelf());
    // Five times the 125 that an ordinary level costs at level 25.
    EXPECT_EQ(menu().mileCostText->text, "625");
    EXPECT_EQ(game().resGold, 100000 - 5 * (24 * 25 / 2));
    EXPECT_EQ(ui().resGoldText->text, "98,500");

    press(*menu().milestoneButton);
    // Buying the milestone moves the next one to 50 and brings the ordinary button back, priced 5
    // × 25 = 125.
    EXPECT_EQ(h.nextLevelMilestone, 50);
    EXPECT_TRUE(menu().upgradeMenu->activeSelf());
    EXPECT_EQ(menu().upgCostText->text, "125");
}

TEST_F(UpgradeMenuScreen, DamageLinesComeFromTheHerosFigures) {
    Tower& h = open(111, 1);
    h.baseDps = 1.0e6;
    // baseDps was changed after the menu had opened, so the texts have to be rebuilt before they
    // are compared.
    menu().updateMenu();
    const double dps = h.getDps(true, false, false);
    // DPS times getAttSpeed gives the damage of one hit, so that figure acts as seconds per
    // attack, not attacks per second.
    const double perAttack = dps * h.getAttSpeed(true);
    auto shortForm = [](double v) {
        return UIManager::convertNumberFormat(formatNumber(v, NumberForm::Whole));
    };
    EXPECT_EQ(menu().dmgText->text, "伤害: <color=#C80000>" + shortForm(perAttack) +
                                        "</color>\nDPS: <color=#C80000>" + shortForm(dps) + "</color>");
    // Both gains are differences from the present DPS, formatted after the subtraction. The second
    // flag of getDps adds the next level, the third the milestone.
    EXPECT_EQ(menu().upgDpsText->text, "+" + shortForm(h.getDps(true, true, false) - dps) + " DPS");
    EXPECT_EQ(menu().mileDpsText->text, "+" + shortForm(h.getDps(true, false, true) - dps) + " DPS");
}

TEST_F(UpgradeMenuScreen, TheSkillTreeDiscountsLevelsButNotTheMilestone) {
    game().generalTree5 = 5;
    Tower& h = place(111, 1);
    // Set between placing and tapping, because the menu works out its prices as it opens. The hero
    // itself is still at level 1.
    h.levelCost = 125;
    towers().clickedTowerPlacement(&slot(1));
    EXPECT_EQ(menu().upgCostText->text, "112");
    EXPECT_EQ(menu().useLevelCost, 112);
    // Five times the full 125. Taken from the discounted 112 it would be 560.
    EXPECT_EQ(menu().mileCostText->text, "625");
}

TEST_F(UpgradeMenuScreen, APurchaseTooDearIsGreyedAndComesBackWhenGoldArrives) {
    // One short of the 5 gold that the first level costs.
    game().resGold = 4;
    Tower& h = open(111, 1);
    EXPECT_FALSE(menu().upgradeButton->interactable);
    EXPECT_EQ(menu().upgTitleText->color, UIManager::colorGreyLight);
    EXPECT_EQ(menu().upgDpsText->color, UIManager::colorGreyDark);
    EXPECT_EQ(menu().upgCostText->color, UIManager::colorGreyDark);
    press(*menu().upgradeButton);
    EXPECT_EQ(h.level, 1) << "a disabled button does nothing";
    EXPECT_EQ(game().resGold, 4);

    // Writing the field tells the menu nothing; it compares gold and price when the next frame
    // runs.
    game().resGold = 5;
    frame();  // the menu notices the gold
    EXPECT_TRUE(menu().upgradeButton->interactable);
    EXPECT_EQ(menu().upgTitleText->color, UIManager::colorWhite);
    EXPECT_EQ(menu().upgDpsText->color, Color::red());
    EXPECT_EQ(menu().upgCostText->color, UIManager::colorGreen);
    press(*menu().upgradeButton);
    EXPECT_EQ(h.level, 2);
    // Gold equal to the price is enough, and the purchase takes it down to exactly zero.
    EXPECT_EQ(game().resGold, 0);
}

TEST_F(UpgradeMenuScreen, RemovalNeedsAnotherHeroOnTheMapAndComesOncePerWave) {
    open(111, 1);
    EXPECT_FALSE(menu().moveTowerButton->interactable);
    EXPECT_EQ(menu().moveTowerText->text, "仅激活\n塔防");
    EXPECT_EQ(menu().moveTowerText2->text, "O仅激活\n塔防");
    EXPECT_EQ(menu().moveTowerText->color, UIManager::colorGreyDark);

    // Two more heroes, so that one removal still leaves two on the map. The refusal further down
    // can then come only from the limit per wave, not from the rule about the last hero.
    place(211, 2);
    place(121, 3);
    // Slot 1 is still selected from the start of the test, so a single tap would close the menu
    // rather than refresh its buttons.
    towers().clickedTowerPlacement(&slot(1));  // close
    towers().clickedTowerPlacement(&slot(1));  // and open again
    EXPECT_TRUE(menu().moveTowerButton->interactable);
    EXPECT_TRUE(menu().moveTowerButton2->interactable);
    EXPECT_EQ(menu().moveTowerText->text, "移除\n塔防");
    EXPECT_EQ(menu().moveTowerText2->text, "移除\n塔防");
    EXPECT_EQ(menu().moveTowerText->color, Color::red());

    press(*menu().moveTowerButton);
    EXPECT_FALSE(slot(1).thisTower);
    EXPECT_FALSE(towers().upgradeTowerMenu->activeSelf());
    towers().clickedTowerPlacement(&slot(2));
    EXPECT_FALSE(menu().moveTowerButton->interactable);
    EXPECT_EQ(menu().moveTowerText->text, "一次移除\n每波");
    EXPECT_EQ(menu().moveTowerText2->text, "一次移除\n每波");
    press(*menu().moveTowerButton);
    EXPECT_TRUE(slot(2).thisTower) << "the disabled button removes nobody";
}

TEST_F(UpgradeMenuScreen, AnExoticHeroShowsItsAbilityAndTheSkillsTheTreeLit) {
    // Nodes 2 and 5 light the passives at index 0 and 3. A node at level 2 lights its passive just
    // as one at level 1 does.
    game().exotic3Tree2 = 1;
    game().exotic3Tree5 = 2;
    Tower& mage = *towers().exoticMage;
    mage.isUnlocked = true;
    towers().buildTower(&mage, &slot(1));
    towers().clickedTowerPlacement(&slot(1));
    EXPECT_TRUE(menu().exoticMenu->activeSelf());
    EXPECT_TRUE(menu().exoticNameText->activeSelf());
    EXPECT_FALSE(menu().nameText->activeSelf());
    EXPECT_FALSE(menu().upgradeMenu->activeSelf());
    EXPECT_FALSE(menu().buttonHighlight->activeSelf());
    for (UiElement* group : menu().stars) EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(menu().exoticNameText->text, mage.subClass->towerName);
    EXPECT_EQ(menu().exoticActiveTitle->text, mage.subClass->activeTitle);
    const bool lit[5] = {true, false, false, true, false};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(menu().exoticPassiveIcon[k]->color,
                  lit[k] ? UIManager::colorWhite : UIManager::colorWhiteFaded);
        EXPECT_EQ(menu().exoticPassiveTitle[k]->color,
                  lit[k] ? UIManager::colorBlack : UIManager::colorBlackFaded);
        EXPECT_EQ(menu().exoticPassiveTitle[k]->text, mage.subClass->passiveTitle[k]);
    }

    mage.spellCooldownTimer = 42.4f;
    frame();
    // The expected text is built from the timer after the frame has run, so whatever the frame
    // took off it does not matter.
    EXPECT_EQ(menu().exoticActiveTime->text,
              "冷却: " + formatNumber(mage.spellCooldownTimer, NumberForm::F0));
    EXPECT_EQ(menu().exoticActiveTime->color, UIManager::colorGreyVeryDark);
    // The cooldown is still far from zero here, yet the running ability takes over both text and
    // colour.
    mage.spellActiveTimer = 9.6f;
    frame();  // rewritten every frame
    EXPECT_EQ(menu().exoticActiveTime->text, "激活: " + formatNumber(mage.spellActiveTimer, NumberForm::F0));
    EXPECT_EQ(menu().exoticActiveTime->color, UIManager::colorGreenDark);
}

TEST_F(UpgradeMenuScreen, TheLastHeroOnTheMapCannotBeRemovedEvenWhenExotic) {
    Tower& mage = *towers().exoticMage;
    mage.isUnlocked = true;
    towers().buildTower(&mage, &slot(1));
    open(211, 2);
    ASSERT_TRUE(menu().moveTowerButton->interactable);
    press(*menu().moveTowerButton);
    // Clears the limit per wave, so that being the last hero is the one reason left for the
    // refusal below.
    game().movedTower = false;  // the wave ended
    // The exotic hero is alone now; its view must not offer the removal the other menu did.
    towers().clickedTowerPlacement(&slot(1));
    ASSERT_TRUE(menu().exoticMenu->activeSelf());
    // The exotic view has its own removal button, whose state must be set apart from the one just
    // pressed in the regular view.
    EXPECT_FALSE(menu().moveTowerButton2->interactable);
    EXPECT_EQ(menu().moveTowerText2->text, "O仅激活\n塔防");
    press(*menu().moveTowerButton2);
    EXPECT_TRUE(slot(1).thisTower);
    EXPECT_EQ(towers().numActiveTowers, 1);
}

}  // namespace
}  // namespace hr
