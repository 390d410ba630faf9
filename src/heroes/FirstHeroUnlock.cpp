/*
 * Runs the tutorial's one free hero unlock, from the cell's button to the result panel and back.
 * The tutorial step held by DataManager decides whether a click counts and whether the cell shows,
 * while the visible result panel marks an unlock in progress. A click picks the hero, marks it
 * owned, hands it to Tutorial and fills the panel; the continue button hides the panel and lets
 * Tutorial move on.
 */
#include "heroes/FirstHeroUnlock.h"

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Show.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/ScreenText.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr int kUnlockStep = 2;

// With no DataManager the tutorial counts as finished.
int tutorialStep() {
    return DataManager::Instance ? DataManager::Instance->onTutNum : DataManager::tutorialFinished;
}

}  // namespace

void FirstHeroUnlock::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedFirstUnlock", [this](const std::string&) { clickedFirstUnlock(); });
    handlers.add("clickedFirstUnlockContinue", [this](const std::string&) { clickedFirstUnlockContinue(); });
    UiBinder b(screen, handlers);
    cellParent = b.bind<UiElement>("tut2UnlockCellParent");
    resultPanel = b.bind<UiElement>("firstUnlockResultPanel");
    iconImage = b.bind<UiImage>("firstUnlockIcon");
    nameText = b.bind<UiText>("firstUnlockNameText");
    rarityText = b.bind<UiText>("firstUnlockRarityText");
    b.finish();
    // Sets the cell's visibility at once instead of waiting for the first frame.
    update();
}

Tower* FirstHeroUnlock::heroToUnlock() {
    const TowerManager* tm = TowerManager::Instance;
    if (!tm || tm->commonTowers.empty()) return nullptr;
    for (Tower* hero : tm->commonTowers)
        if (!hero->isUnlocked) return hero;
    return tm->commonTowers.front();
}

void FirstHeroUnlock::clickedFirstUnlock() {
    // The result panel doubles as a latch: while it is up, a second click cannot unlock another
    // hero.
    if (tutorialStep() != kUnlockStep || shown(resultPanel)) return;
    Tutorial* tutorial = Tutorial::Instance;
    if (tutorial) tutorial->closeUnlockOverlay();
    Tower* hero = heroToUnlock();
    if (!hero) return;
    // heroToUnlock falls back to an owned hero when no common one is left; that hero is shown
    // again, but its tier and the statistics stay as they are.
    if (!hero->isUnlocked) {
        hero->isUnlocked = true;
        hero->tierLevel = 1;
        if (GameManager::Instance) GameManager::Instance->statHeroesUnlocked += 1;
    }
    if (tutorial) tutorial->unlockedHero = hero;
    const TowerSubClass& def = *hero->subClass;
    showPicture(iconImage, def.towerIcon, def.towerName);
    nameText->text = def.towerName;
    rarityText->text = "(Common)";
    rarityText->color = UIManager::rarityColor(def.rarity);
    show(cellParent, false);
    show(resultPanel, true);
    if (tutorial) tutorial->showUnlockSummary();
    SendMsgAndroidUtil::ClickSelectBtn("ButtonUnlock");
}

void FirstHeroUnlock::clickedFirstUnlockContinue() {
    show(resultPanel, false);
    if (Tutorial::Instance) Tutorial::Instance->finishUnlock();
}

void FirstHeroUnlock::update() {
    // While the result is up the cell stays hidden, as the click left it; otherwise the step would
    // bring it back.
    if (!shown(resultPanel)) show(cellParent, tutorialStep() <= kUnlockStep);
}

}  // namespace hr
