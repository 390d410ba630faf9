/*
 * Plays the game by itself from the frame update: time adds up until a decision is due, and that
 * decision runs through the possible actions in a fixed order. The tutorial comes first and holds
 * back everything else; a special mode or a reward screen can also end the decision early. The
 * actions go through the game's own screens and managers, found through their Instance pointers,
 * so the costs and button states those show decide what gets bought or cast. Nothing is planned
 * ahead: each decision reads the state afresh, and what could not be done now is simply tried
 * again at a later one.
 */
#include "app/AutoPlayer.h"

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/PowerSpells.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "progression/ResearchPanel.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {

void AutoPlayer::update() {
    sinceDecision += scene().deltaTime();
    playedSeconds += scene().deltaTime();
    if (sinceDecision < decisionInterval) return;
    // Set to zero rather than reduced by the interval, so the overshoot is dropped and a long
    // frame still brings one decision. With 0.2 s frames and an interval of 0.5 s, decisions come
    // every 0.6 s.
    sinceDecision = 0;
    if (playTutorial()) return;
    handleDefeat();
    // While a mode holds the field, spells are still cast but nothing is bought or built.
    if (playModes()) {
        castSpells();
        return;
    }
    if (collectRewards()) return;
    if (collectHeroes) {
        pullHeroes();
        buildStrongestHeroes();
    }
    // Runs after the strongest heroes have been placed, so it only fills the slots they left free.
    buildOwnedHeroes();
    buyResearch();
    buyUpgrades();
    equipSpells();
    castSpells();
    claimGift();
    takeShopOffers();
}

UiCanvas* AutoPlayer::gameCanvas() {
    // A failed lookup is not remembered: while there is no canvas, each call searches again.
    if (!gameCanvas_) gameCanvas_ = scene().findComponent<UiCanvas>();
    return gameCanvas_;
}

// Clicks the canvas at the element's centre instead of calling its handler, so the tap takes the
// route of a real one. True means that the tap was sent, not that something reacted to it.
bool AutoPlayer::tapElement(const char* elementName) {
    UiCanvas* canvas = gameCanvas();
    UiElement* e = canvas ? canvas->find(elementName) : nullptr;
    if (!e || !e->activeInHierarchy()) return false;
    canvas->click(e->rect().center());
    ++tutorialTaps;
    return true;
}

bool AutoPlayer::playTutorial() {
    DataManager* data = DataManager::Instance;
    if (!data || data->onTutNum >= DataManager::tutorialFinished) {
        // Written once, at the first decision after the last step. A run that starts with the
        // tutorial already finished has no taps, so its time stays at -1.
        if (tutorialSeconds < 0 && tutorialTaps > 0) tutorialSeconds = playedSeconds;
        return false;
    }
    if (tapElement("acceptEulaButton")) return true;
    switch (data->onTutNum) {
        case 1: tapElement("tut1MainMenuButton"); break;
        case 2:
            // The first pull: its button, then (once the reveal is over) the results' button.
            if (TowerManager::Instance->newTowersPanel->activeSelf())
                tapElement("closeResultsButton");
            else
                tapElement("buttonUnlock1");
            break;
        case 3: {
            // The glowing slot: a tap on the field reaches the slot's own handler.
            TowerManager& tm = *TowerManager::Instance;
            // The list must hold at least two slots, since the step uses the one at index 1.
            if (tm.listPlacementsDungeon.size() > 1) tm.clickedTowerPlacement(tm.listPlacementsDungeon[1]);
            ++tutorialTaps;
            break;
        }
        case 4:
            if (UiElement* cell = Tutorial::Instance ? Tutorial::Instance->tut4HeroCell : nullptr)
                if (UiElement* build = cell->find("buildButton")) {
                    gameCanvas()->click(build->rect().center());
                    ++tutorialTaps;
                }
            break;
        case 5: tapElement("upgradeButton"); break;
        // The remaining steps differ only in the number within the name: step 6 taps
        // "tut6PanelContinue".
        default: tapElement(("tut" + std::to_string(data->onTutNum) + "PanelContinue").c_str()); break;
    }
    // True even when nothing could be tapped, so the rest of the play waits until the step's
    // element shows.
    return true;
}

namespace {

// The spells it keeps in the bar, best first: the strikes that clear a wave, then the boosts.
constexpr std::array<int, powerSpells::count> kSpellPreference{
    powerSpells::rainOfFire2, powerSpells::deathAwaits, powerSpells::rainOfFire, powerSpells::powerAura,
    powerSpells::frenzyAura,  powerSpells::freeze,      powerSpells::deadlyStrikes, powerSpells::prosper};

// A buy button the research screen offers and lets the player press.
bool offered(const UiButton* button) { return button->activeSelf() && button->interactable; }

}  // namespace

void AutoPlayer::buyResearch() {
    ResearchPanel* panel = ResearchPanel::Instance;
    if (!panel) return;
    // All gems go to research, the cheapest line first.
    for (int guard = 0; guard < 1000; ++guard) {
        // Refreshed on each round, because the purchase before it changed the gems and so the
        // costs and buttons compared below.
        panel->updatePanel();
        int cheapest = 0;
        // Lines count from 1 and the arrays from 0, which leaves 0 free to mean that none is
        // chosen. On equal costs the lower line wins.
        for (int n = 1; n <= ResearchPanel::researchLines; ++n) {
            const size_t i = static_cast<size_t>(n - 1);
            if (offered(panel->researchCells[i].resButton) &&
                (cheapest == 0 || panel->resCost[i] < panel->resCost[static_cast<size_t>(cheapest - 1)]))
                cheapest = n;
        }
        if (cheapest == 0) return;
        panel->clickedResearchUpgrade(cheapest);
    }
}

void AutoPlayer::equipSpells() {
    ResearchPanel* panel = ResearchPanel::Instance;
    GameManager& g = *GameManager::Instance;
    if (!panel) return;
    // Up to four learnt spells in order of preference; places left over stay 0 and are skipped
    // when equipping.
    std::array<int, 4> wanted{};
    size_t count = 0;
    for (int spell : kSpellPreference)
        if (count < wanted.size() && ResearchPanel::skillLevel(g, spell) >= 1) wanted[count++] = spell;
    const auto isWanted = [&](int spell) { return std::find(wanted.begin(), wanted.end(), spell) != wanted.end(); };
    // A spell makes room for a better one only once its effect is over.
    for (int spell = 1; spell <= powerSpells::count; ++spell)
        if (ResearchPanel::equippedButton(g, spell) != 0 && !isWanted(spell) && g.getCurrSkillActiveTime(spell) <= 0)
            panel->clickedEquipButton(spell);
    // Comes after the removal, which uses the same clickedEquipButton: called for a spell already
    // in the bar it would be a request to take it out, hence the check for 0.
    for (int spell : wanted)
        if (spell != 0 && ResearchPanel::equippedButton(g, spell) == 0) panel->clickedEquipButton(spell);
}

void AutoPlayer::castSpells() {
    UIManager& ui = *UIManager::Instance;
    GameManager& g = *GameManager::Instance;
    if (ui.gameIsPaused) return;
    // A spell is held back until a living enemy is inside the game area, so that it is not spent
    // on an empty field.
    const auto& list = EnemyManager::Instance->listCurrEnemies;
    if (std::none_of(list.begin(), list.end(), [](const Enemy* e) { return e->isInGameArea && e->currHp > 0; }))
        return;
    // Copied before any press, so a handler that changes the bar cannot shift the buttons still to
    // be tried in this pass.
    const std::array<int, 4> equipped{g.useSkillNum1, g.useSkillNum2, g.useSkillNum3, g.useSkillNum4};
    for (size_t button = 0; button < equipped.size(); ++button) {
        const UiButton* skillButton = ui.skillButtons[button];
        const int spell = equipped[button];
        // Pressed as a finger presses it: only a ready spell's button reacts.
        if (!powerSpells::isSpell(spell) || !skillButton || !skillButton->interactable) continue;
        skillButton->callHandler();
        // Relies on the isSpell check above: a 0 would turn into a huge index here.
        spellCasts[static_cast<size_t>(spell - 1)] += 1;
    }
}

void AutoPlayer::handleDefeat() {
    UIManager& ui = *UIManager::Instance;
    // The way on has already been taken; pressing again at the next decision would start it twice.
    if (ui.isPrestiging || ui.isContinuing) return;
    if (ui.defeatNewPlayerPanel && ui.defeatNewPlayerPanel->activeSelf())
        ui.clickedRestartWaveNewPlayer();
    else if (ui.defeatPanel && ui.defeatPanel->activeSelf())
        ui.buttonDefeatContinue();
}

void AutoPlayer::buildOwnedHeroes() {
    TowerManager& tm = *TowerManager::Instance;
    for (Tower* hero : tm.listTowers) {
        // A place number of 0 means that the hero is not on the field.
        if (!hero->isUnlocked || hero->onPlaceNum != 0) continue;
        TowerPlacement* freeSlot = nullptr;
        for (TowerPlacement* slot : tm.listTowerPlacements)
            if (!slot->thisTower) {
                freeSlot = slot;
                break;
            }
        // No slot is free for this hero, so none is for those after it either.
        if (!freeSlot) return;
        tm.buildTower(hero, freeSlot);
    }
}

void AutoPlayer::buyUpgrades() {
    GameManager& g = *GameManager::Instance;
    TowerUpgradeMenu* menu = TowerUpgradeMenu::Instance;
    ResearchPanel* research = ResearchPanel::Instance;
    if (!menu) return;
    // Buy one thing at a time, always the cheapest, until nothing is affordable: hero levels and
    // milestones, and the spell levels the research screen offers.
    for (int guard = 0; guard < 1000; ++guard) {
        Tower* cheapest = nullptr;
        int cheapestCost = 0;
        for (Tower* hero : TowerManager::Instance->listTowers) {
            // Exotic heroes have no levels to buy.
            if (hero->onPlaceNum == 0 || !hero->isUnlocked || hero->subClass->isExoticTower) continue;
            int cost = TowerUpgradeMenu::atMilestone(*hero) ? TowerUpgradeMenu::milestoneCost(*hero)
                                                            : TowerUpgradeMenu::discountedLevelCost(*hero);
            if (!cheapest || cost < cheapestCost) cheapest = hero, cheapestCost = cost;
        }
        int cheapestSpell = 0;
        // True once any spell has a level, which ends the priority of the first spell below.
        const bool learntSpell = g.resLvlSkill1 + g.resLvlSkill2 + g.resLvlSkill3 + g.resLvlSkill4 +
                                     g.resLvlSkill5 + g.resLvlSkill6 + g.resLvlSkill7 + g.resLvlSkill8 >
                                 0;
        if (research) {
            research->updatePanel();
            for (int k = 1; k <= ResearchPanel::skills; ++k) {
                // cheapestCost is shared by heroes and spells. Say a hero level costs 50 and two
                // offered spells 300 and 200. With no spell learnt, the 300 is taken regardless of
                // the hero, then the 200 beats it. With one learnt, neither is below 50 and the
                // hero level wins.
                const int cost = research->skillCost[static_cast<size_t>(k - 1)];
                // The first spell comes before any hero level: with many heroes a level is always
                // cheaper, and a spell is worth far more than one level.
                if (offered(research->skillCells[static_cast<size_t>(k - 1)].skillButton) &&
                    ((!cheapest && cheapestSpell == 0) || cost < cheapestCost || (!learntSpell && cheapestSpell == 0)))
                    cheapestSpell = k, cheapestCost = cost;
            }
        }
        // Gold is not compared here: a spell gets this far only if its button was interactable.
        // The next round then refreshes the panel and chooses anew.
        if (cheapestSpell != 0) {
            research->clickedSkillUpgrade(cheapestSpell);
            continue;
        }
        // No spell was chosen, so cheapestCost is the hero's; if the gold does not cover it, it
        // covers no other hero's either.
        if (!cheapest || cheapestCost > g.resGold) return;
        // The two buttons take no hero as an argument, so the menu has to be opened on the right
        // one first.
        menu->open(cheapest);
        if (TowerUpgradeMenu::atMilestone(*cheapest))
            menu->buttonLevelMilestone();
        else
            menu->buttonUpgrade();
    }
}

}  // namespace hr
