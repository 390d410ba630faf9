/*
 * Shows one hero's figures and carries out the purchases and the removal. open() sets thisTower
 * and updateMenu() rebuilds the screen from it, branching to updateExoticView() for exotic heroes.
 * For a regular hero the rebuild also stores the level price in useLevelCost and the gold it was
 * judged by in savedGold; buttonUpgrade() charges the first, and update() compares the second with
 * the current gold to decide on another rebuild. Purchases change the hero and GameManager and
 * then rebuild. Removal acts on TowerManager's activeTower, not on thisTower.
 */
#include "heroes/TowerUpgradeMenu.h"

#include <string>

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroScreenText.h"
#include "heroes/TowerInfoMenu.h"
#include "platform/Show.h"
#include "platform/Numeric.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

// The discount depends on generalTree5, and the fraction of the product is dropped: with a factor
// of 0.98 and a level cost of 55, 53.9 becomes 53.
int TowerUpgradeMenu::discountedLevelCost(const Tower& hero) {
    float factor = singleFactor(1.0f, -0.02f, GameManager::Instance->generalTree5);
    return truncToInt(factor * static_cast<float>(hero.levelCost));
}

// Five times the hero's undiscounted level cost, so generalTree5 does not lower it: a level cost
// of 40 makes 200.
int TowerUpgradeMenu::milestoneCost(const Tower& hero) { return wrapMul(hero.levelCost, 5); }

// Holds from reaching the milestone level until the milestone is bought; the purchase moves
// nextLevelMilestone 25 further, and the level part of the menu comes back.
bool TowerUpgradeMenu::atMilestone(const Tower& hero) { return hero.level == hero.nextLevelMilestone; }

void TowerUpgradeMenu::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // The handlers capture this and act on whichever hero is current at the press, so the
    // component has to outlive them. The widget pointers bound below are plain pointers into the
    // screen, which has to outlive their use.
    handlers.add("buttonUpgrade", [this](const std::string&) { buttonUpgrade(); });
    handlers.add("buttonLevelMilestone", [this](const std::string&) { buttonLevelMilestone(); });
    handlers.add("buttonRemove", [this](const std::string&) { buttonRemove(); });
    handlers.add("buttonInfo", [this](const std::string&) { buttonInfo(); });
    UiBinder b(screen, handlers);
    upgradeMenu = b.bind<UiElement>("upgradeMenu");
    upgradeButton = b.bind<UiButton>("upgradeButton");
    upgTitleText = b.bind<UiText>("upgTitleText");
    upgDpsText = b.bind<UiText>("upgDpsText");
    upgCostText = b.bind<UiText>("upgCostText");
    milestoneMenu = b.bind<UiElement>("milestoneMenu");
    milestoneButton = b.bind<UiButton>("milestoneButton");
    mileTitleText = b.bind<UiText>("mileTitleText");
    mileDpsText = b.bind<UiText>("mileDpsText");
    mileCostText = b.bind<UiText>("mileCostText");
    nameText = b.bind<UiText>("nameText");
    levelText = b.bind<UiText>("levelText");
    towerIcon = b.bind<UiImage>("towerIcon");
    dmgText = b.bind<UiText>("dmgText");
    speedText = b.bind<UiText>("speedText");
    spellIcon = b.bind<UiImage>("spellIcon");
    spellText = b.bind<UiText>("spellText");
    for (size_t r = 0; r < stars.size(); ++r) stars[r] = b.bind<UiElement>("stars" + std::to_string(r + 1));
    buttonHighlight = b.bind<UiElement>("buttonHighlight");
    moveTowerButton = b.bind<UiButton>("moveTowerButton");
    moveTowerText = b.bind<UiText>("moveTowerText");
    moveTowerButton2 = b.bind<UiButton>("moveTowerButton2");
    moveTowerText2 = b.bind<UiText>("moveTowerText2");
    exoticMenu = b.bind<UiElement>("exoticMenu");
    exoticRarityImage = b.bind<UiImage>("exoticRarityImage");
    exoticNameText = b.bind<UiText>("exoticNameText");
    exoticIcon = b.bind<UiImage>("exoticIcon");
    exoticActiveIcon = b.bind<UiImage>("exoticActiveIcon");
    exoticActiveTitle = b.bind<UiText>("exoticActiveTitle");
    exoticActiveTime = b.bind<UiText>("exoticActiveTime");
    for (size_t k = 0; k < exoticPassiveIcon.size(); ++k) {
        exoticPassiveIcon[k] = b.bind<UiImage>("exoticPassiveIcon" + std::to_string(k + 1));
        exoticPassiveTitle[k] = b.bind<UiText>("exoticPassiveTitle" + std::to_string(k + 1));
    }
    b.finish();
}

// With a null hero the rebuild returns at once and leaves the earlier figures standing; update()
// does nothing either until a hero is set.
void TowerUpgradeMenu::open(Tower* hero) {
    thisTower = hero;
    updateMenu();
}

// Reads the selection at the moment the object is shown, so activeTower has to be set before that.
void TowerUpgradeMenu::onEnable() {
    open(TowerManager::Instance ? TowerManager::Instance->activeTower : nullptr);
}

void TowerUpgradeMenu::updateMenu() {
    if (!thisTower) return;
    const Tower& hero = *thisTower;
    const TowerSubClass& def = *hero.subClass;
    const GameManager& g = *GameManager::Instance;
    // nameText stands for the whole binding. Without a screen the level price is still needed,
    // because buttonUpgrade() charges useLevelCost without working it out again.
    if (!nameText) {  // no screen: only what the buttons charge
        useLevelCost = discountedLevelCost(hero);
        savedGold = g.resGold;
        return;
    }
    if (def.isExoticTower) {
        updateExoticView();
        return;
    }

    // Undoes what updateExoticView() hides and shows. Both views share one screen, so an element
    // toggled in one has to be toggled back in the other, or it would linger after switching
    // heroes.
    show(nameText, true);
    show(levelText, true);
    show(buttonHighlight, true);
    show(exoticMenu, false);
    show(exoticNameText, false);
    show(exoticRarityImage, false);
    const bool milestone = atMilestone(hero);
    // Just one of the two parts is visible, but both are filled in below.
    show(upgradeMenu, !milestone);
    show(milestoneMenu, milestone);
    // Lights a single group: rarity 3 shows index 2, that is stars3. A rarity outside 1 to 8 shows
    // none.
    for (size_t r = 0; r < stars.size(); ++r) show(stars[r], static_cast<int>(r) + 1 == def.rarity);

    nameText->text = def.towerName;
    levelText->text = "Lv. " + formatNumber(hero.level, NumberForm::N0);
    showPicture(towerIcon, def.towerIcon, def.towerName);
    // The baseline for both gains below. The second flag asks for the damage with one more level,
    // the third for the damage with the milestone, and the difference from this value is shown as
    // the gain.
    const double dps = hero.getDps(true, false, false);
    dmgText->text = "伤害: <color=#C80000>" + shortNumber(damagePerAttack(hero)) +
                    "</color>\nDPS: <color=#C80000>" + shortNumber(dps) + "</color>";
    speedText->text = speedLine(def.enumSpeed);
    showPicture(spellIcon, def.activeSprite, def.activeTitle);
    spellText->text = def.activeTitle;
    updateRemoveButtons();

    // Kept in the field so that the price shown is the price buttonUpgrade() charges.
    useLevelCost = discountedLevelCost(hero);
    upgDpsText->text = "+" + shortNumber(hero.getDps(true, true, false) - dps) + " DPS";
    upgCostText->text = shortNumber(useLevelCost);
    updatePurchase(upgradeButton, upgTitleText, upgDpsText, upgCostText, g.resGold >= useLevelCost);

    // Not kept in a field: buttonLevelMilestone() calls the same function again, and the result
    // changes only with the hero's levelCost.
    const int milestonePrice = milestoneCost(hero);
    mileDpsText->text = "+" + shortNumber(hero.getDps(true, false, true) - dps) + " DPS";
    mileCostText->text = shortNumber(milestonePrice);
    updatePurchase(milestoneButton, mileTitleText, mileDpsText, mileCostText, g.resGold >= milestonePrice);

    // Marks the gold these prices were judged by; update() rebuilds once the balance differs from
    // it.
    savedGold = g.resGold;
}

// Drives the button and its three texts from one condition, so the colours cannot disagree with
// whether the button can be pressed.
void TowerUpgradeMenu::updatePurchase(UiButton* button, UiText* title, UiText* gain, UiText* price,
                                      bool affordable) {
    button->interactable = affordable;
    title->color = affordable ? UIManager::colorWhite : UIManager::colorGreyLight;
    gain->color = affordable ? Color::red() : UIManager::colorGreyDark;
    price->color = affordable ? UIManager::colorGreen : UIManager::colorGreyDark;
}

void TowerUpgradeMenu::updateRemoveButtons() {
    const int placed = TowerManager::Instance ? TowerManager::Instance->numActiveTowers : 0;
    const bool removedThisWave = GameManager::Instance->movedTower;
    // Removal needs a second hero on the field and no earlier removal this wave. Without a
    // TowerManager the count is 0, which also blocks it.
    const bool allowed = placed > 1 && !removedThisWave;
    const Color color = allowed ? Color::red() : UIManager::colorGreyDark;
    std::string text = "仅激活\n塔防";
    std::string text2 = "O仅激活\n塔防";
    // The last-hero message wins over the once-a-wave one: with a single hero placed it is shown
    // even if movedTower is set.
    if (placed > 1) text = text2 = removedThisWave ? "一次移除\n每波" : "移除\n塔防";
    moveTowerButton->interactable = moveTowerButton2->interactable = allowed;
    moveTowerText->text = text;
    moveTowerText2->text = text2;
    moveTowerText->color = moveTowerText2->color = color;
}

void TowerUpgradeMenu::updateExoticView() {
    const TowerSubClass& def = *thisTower->subClass;
    show(nameText, false);
    show(levelText, false);
    show(upgradeMenu, false);
    show(milestoneMenu, false);
    for (UiElement* group : stars) show(group, false);
    show(buttonHighlight, false);
    show(exoticNameText, true);
    show(exoticMenu, true);
    show(exoticRarityImage, true);

    exoticNameText->text = def.towerName;
    showPicture(exoticIcon, def.towerIcon, def.towerName);
    showPicture(exoticActiveIcon, def.activeSprite, def.activeTitle);
    exoticActiveTitle->text = def.activeTitle;
    updateExoticAbilityLine();
    for (size_t k = 0; k < exoticPassiveIcon.size(); ++k) {
        showPicture(exoticPassiveIcon[k], def.passiveSprite[k], def.passiveTitle[k]);
        exoticPassiveTitle[k]->text = def.passiveTitle[k];
    }
    // A result of 0 means the hero has no exotic number, and the passive skills keep their
    // colours. Otherwise each is drawn at full strength once its skill node is at 1 or more, and
    // faded below that.
    if (const int n = exoticNumber(def.towerID)) {
        const GameManager& g = *GameManager::Instance;
        for (size_t k = 0; k < exoticPassiveIcon.size(); ++k) {
            const bool learnt = passiveNode(g, n, static_cast<int>(k)) >= 1;
            exoticPassiveIcon[k]->color = learnt ? UIManager::colorWhite : UIManager::colorWhiteFaded;
            exoticPassiveTitle[k]->color = learnt ? UIManager::colorBlack : UIManager::colorBlackFaded;
        }
    }
    // The removal buttons follow the field for an exotic hero too: a stale state left from
    // another hero could otherwise offer to remove the last hero on the map.
    updateRemoveButtons();
}

void TowerUpgradeMenu::updateExoticAbilityLine() {
    // update() calls this every frame, also when no screen has been bound, hence the test of the
    // widget.
    if (!exoticActiveTime || !thisTower) return;
    const Tower& hero = *thisTower;
    // A running ability takes precedence: with 3 left on the active timer and 20 on the cooldown,
    // the line shows the 3. The cooldown appears once the active timer is down to 0.
    if (hero.spellActiveTimer > 0) {
        exoticActiveTime->text = "激活: " + formatNumber(hero.spellActiveTimer, NumberForm::F0);
        exoticActiveTime->color = UIManager::colorGreenDark;
    } else {
        exoticActiveTime->text = "冷却: " + formatNumber(hero.spellCooldownTimer, NumberForm::F0);
        exoticActiveTime->color = UIManager::colorGreyVeryDark;
    }
}

void TowerUpgradeMenu::update() {
    if (!thisTower) return;
    // Tests for any difference, so both income and spending trigger a rebuild. The ability line is
    // handled separately below because its timers run on while the gold stands still.
    if (GameManager::Instance->resGold != savedGold) updateMenu();
    if (exoticNumber(thisTower->subClass->towerID) != 0) updateExoticAbilityLine();
}

void TowerUpgradeMenu::buttonUpgrade() {
    GameManager& g = *GameManager::Instance;
    Tower& hero = *thisTower;
    // Charges the price stored by the last updateMenu(). It has to be taken before levelCost rises
    // below, and the rebuild further down then stores the next price.
    g.resGold = wrapSub(g.resGold, useLevelCost);
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    hero.level += 1;
    hero.baseDps += 8.0;
    // The step grows with the milestone being worked towards: each level adds 5 on the way to 25,
    // 10 on the way to 50 and 15 on the way to 75. The integer division comes first, so a
    // milestone that is no multiple of 25 would be rounded down.
    hero.levelCost = wrapAdd(hero.levelCost, hero.nextLevelMilestone / 25 * 5);
    g.statHeroLevels += 1;
    g.checkMissionCompletion();
    updateMenu();
    // Has a completion check of its own, as the one above ran before this progress was added.
    g.advanceMission(4, 5);
    g.checkMissionCompletion();
    if (DataManager::Instance && DataManager::Instance->onTutNum == 5) {
        // Moved on before doTutorial() is called, and a later upgrade finds 6 here and does not
        // start the step again.
        DataManager::Instance->onTutNum = 6;
        if (UIManager::Instance) UIManager::Instance->doTutorial();
    }
    SendMsgAndroidUtil::ClickSkillUpBtn("dfs");
}

void TowerUpgradeMenu::buttonLevelMilestone() {
    GameManager& g = *GameManager::Instance;
    Tower& hero = *thisTower;
    g.resGold = wrapSub(g.resGold, milestoneCost(hero));
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    // The level itself stays the same. At level 25 the milestone goes from 25 to 50, so
    // atMilestone() turns false, the menu returns to selling levels, and each of those now adds 10
    // to the level cost.
    hero.nextLevelMilestone += 25;
    // Compounds: two milestones give 1.1 x 1.1 = 1.21, not 1.2.
    hero.milestonesBonus *= 1.1f;
    g.statLevelMilestones += 1;
    updateMenu();
    // Sampled before the mission calls below, so it reflects the missions in force at the press.
    // If either number is 7, the message at the end is not sent.
    bool reported = g.m4Num == 7 || g.m5Num == 7;
    g.advanceMission(4, 7);
    g.checkMissionCompletion();
    if (!reported) SendMsgAndroidUtil::ClickSelectBtn("buttonLevelMilestone");
}

void TowerUpgradeMenu::buttonRemove() {
    if (DataManager::Instance && DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;
    TowerManager& tm = *TowerManager::Instance;
    Tower* hero = tm.activeTower;
    if (!hero) return;
    // An exotic hero leaves the field with its ability ended and a full cooldown, so taking it off
    // and placing it again cannot shorten the wait.
    if (hero->subClass->isExoticTower) {
        hero->spellActiveTimer = 0;
        hero->spellCooldownTimer = hero->getExoticCooldownTime();
    }
    const bool challenge = UIManager::Instance && UIManager::Instance->isPlayingChallengeMap;
    tm.removeTower(hero);
    // The selection is cleared before the slots and the range circle are updated, so both updates
    // run with no slot selected.
    tm.activePlacement = nullptr;
    if (tm.upgradeTowerMenu) tm.upgradeTowerMenu->setActive(false);
    for (TowerPlacement* p : tm.listTowerPlacements) p->updatePlacementObject();
    tm.updateRangeCircle();
    // Uses up the removal for this wave, which updateRemoveButtons() reads. On a challenge map the
    // flag is left alone, so removing a hero there does not count against the limit.
    if (!challenge) GameManager::Instance->movedTower = true;
    SendMsgAndroidUtil::ClickSelectBtn("buttonRemove");
}

void TowerUpgradeMenu::buttonInfo() {
    DataManager* data = DataManager::Instance;
    // The sheet opens from step 99 on. Without a DataManager nothing opens, whereas buttonRemove()
    // carries on without one.
    if (!thisTower || !data || data->onTutNum <= 98) return;
    TowerInfoMenu::open(thisTower);
    SendMsgAndroidUtil::ClickSelectBtn("buttonInfo");
}

}  // namespace hr
