/*
 * Runs the tutorial as a state machine on DataManager::onTutNum. An action changes the number,
 * then doTutorial draws that step, often undoing the one before. Items are lifted out of their own
 * screens into tutParentForMovingThings, and lifted_ remembers where each came from until putBack
 * returns it. Step 2 runs in three calls, closeUnlockOverlay, showUnlockSummary and finishUnlock,
 * which do nothing at any other step. bindScreen must come first, as the steps work on the
 * elements it finds.
 */
#include "ui/Tutorial.h"

#include <algorithm>

#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/Show.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "ui/MainMenu.h"
#include "ui/SoundSwitches.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr float kMarkerMargin = 8;  // the lifted item's frame, each side

DataManager* data() { return DataManager::Instance; }

}  // namespace

void Tutorial::bindScreen(UiElement& screen, UiCanvas& canvas) {
    {
        UiBinder b(screen, canvas.handlers);
        tutBg = b.bind<UiElement>("tutBg");
        tutParentForMovingThings = b.bind<UiElement>("tutParentForMovingThings");
        // Index 0 binds tut1Panel, the same shift by one that panel() makes.
        for (size_t i = 0; i < tutPanels.size(); ++i)
            tutPanels[i] = b.bind<UiElement>("tut" + std::to_string(i + 1) + "Panel");
        tut1ArrowToMainMenu = b.bind<UiElement>("tut1ArrowToMainMenu");
        tut2CellBg = b.bind<UiElement>("tut2CellBg");
        tut2SummaryPanel = b.bind<UiElement>("tut2SummaryPanel");
        tut3PlacementGlow = b.bind<UiElement>("tut3PlacementGlow");
        tut4CellBg = b.bind<UiElement>("tut4CellBg");
        soundImage = b.bind<UiImage>("soundImage");
        b.finish();
    }
    // What the steps lift lives on the other screens.
    UiBinder others(canvas.root(), canvas.handlers);
    tut1MainMenuButton = others.bind<UiElement>("tut1MainMenuButton");
    tut1MainMenuButtonParent = others.bind<UiElement>("tut1MainMenuButtonParent");
    tut2UnlockCell = others.bind<UiElement>("tut2UnlockCell");
    tut2UnlockCellParent = others.bind<UiElement>("tut2UnlockCellParent");
    tut4HeroCellParent = others.bind<UiElement>("buildCellGrid");
    tut5UpgradePanel = others.bind<UiElement>("upgradeMenu");
    tut5UpgradePanelParent = others.bind<UiElement>("upgradeTowerPanel");
    others.finish();
    if (UIManager* ui = UIManager::Instance) {
        // The placement step's elements are shared with the screen controller, so code that knows
        // only UIManager can reach them.
        ui->tut3Panel = panel(3);
        ui->tut3PlacementGlow = tut3PlacementGlow;
    }
}

// Draws the step the number stands at and leaves the number alone, except at step 10, where finish
// sets it. Numbers outside 1 to 10 change nothing on the screen.
void Tutorial::doTutorial() {
    DataManager* d = data();
    if (!d) return;
    const int step = d->onTutNum;
    if (step < 1 || step > 10) return;
    show(tutBg, true);
    switch (step) {
        case 1:
            show(panel(1), true);
            lift(tut1ArrowToMainMenu, tut1MainMenuButton);
            if (soundImage && GameManager::Instance)
                soundImage->sprite = GameManager::Instance->settingsMusic ? soundOnSprite : soundOffSprite;
            break;
        case 2:
            show(panel(1), false);
            show(tut1ArrowToMainMenu, false);
            putBack(tut1MainMenuButton);
            show(panel(2), true);
            frame(tut2CellBg, tut2UnlockCell);
            lift(tut2CellBg, tut2UnlockCell);
            break;
        case 3:
            // This step points at a slot on the map, so the dimming shown above the switch goes
            // again.
            show(tutBg, false);
            show(panel(3), true);
            show(tut3PlacementGlow, true);
            // Places the glow at once, so it does not wait at an old spot for the next frame step.
            update();
            break;
        case 4:
            show(panel(4), true);
            // The choice is kept in the field because step 5 has to put back this same cell, and
            // choosing again could give another.
            tut4HeroCell = chooseHeroCell();
            frame(tut4CellBg, tut4HeroCell);
            lift(tut4CellBg, tut4HeroCell);
            break;
        case 5: {
            show(panel(4), false);
            show(tut4CellBg, false);
            putBack(tut4HeroCell);
            // A new player has no gold yet: the tutorial pays for the level it asks them to buy.
            GameManager* g = GameManager::Instance;
            const Tower* hero = TowerManager::Instance ? TowerManager::Instance->activeTower : nullptr;
            // Gold is raised to the cost, not by it: with 30 gold and a cost of 100 the player
            // ends with 100, and one who has 100 or more keeps what they have.
            if (g && hero && g->resGold < TowerUpgradeMenu::discountedLevelCost(*hero)) {
                g->resGold = TowerUpgradeMenu::discountedLevelCost(*hero);
                // The counter and the upgrade menu were drawn with the old gold, so both are
                // refreshed before the menu is lifted.
                if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
                if (TowerUpgradeMenu::Instance) TowerUpgradeMenu::Instance->updateMenu();
            }
            lift(panel(5), tut5UpgradePanel);
            break;
        }
        case 6:
            show(panel(5), false);
            putBack(tut5UpgradePanel);
            show(panel(6), true);
            break;
        case 7:
        case 8:
        case 9:
            show(panel(step - 1), false);
            show(panel(step), true);
            break;
        case 10: finish(); break;
        default: break;
    }
}

// Reached only through doTutorial, which has already checked that the DataManager exists.
void Tutorial::finish() {
    DataManager& d = *data();
    show(tutBg, false);
    show(panel(9), false);
    // Set before saving, so the record holds the finished state.
    d.onTutNum = DataManager::tutorialFinished;
    d.saveData(true);
    if (UIManager* ui = UIManager::Instance) {
        for (UiImage* icon : {ui->bountyImage, ui->tournamentImage, ui->challengeMapImage, ui->epicBossImage})
            show(icon, false);
        for (UiImage* icon : {ui->orcHordeImage, ui->bossRushImage}) show(icon, true);
    }
}

void Tutorial::tutContinueButton() {
    if (!data()) return;
    data()->onTutNum += 1;
    doTutorial();
}

void Tutorial::tutMuteButton() {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    // The music setting alone decides for both switches: with music on and sounds off, one press
    // turns both off.
    const bool on = !g->settingsMusic;
    setSoundsOn(on);
    setMusicOn(on);
    if (soundImage) soundImage->sprite = on ? soundOnSprite : soundOffSprite;
}

// The number stays 2 here, since showUnlockSummary and finishUnlock still test for it.
void Tutorial::closeUnlockOverlay() {
    if (!data() || data()->onTutNum != 2) return;
    show(panel(2), false);
    show(tut2CellBg, false);
    putBack(tut2UnlockCell);
    show(tutBg, false);
}

void Tutorial::showUnlockSummary() {
    if (data() && data()->onTutNum == 2) show(tut2SummaryPanel, true);
}

void Tutorial::finishUnlock() {
    if (!data() || data()->onTutNum != 2) return;
    if (UIManager::Instance) show(UIManager::Instance->mainMenu, false);
    show(tut2SummaryPanel, false);
    data()->onTutNum = 3;
    doTutorial();
}

void Tutorial::update() {
    if (!tut3PlacementGlow || !tut3PlacementGlow->activeSelf() || !Camera::main) return;
    const TowerManager* tm = TowerManager::Instance;
    // The glow marks the second placement, index 1, so the list needs at least two entries.
    if (!tm || tm->listPlacementsDungeon.size() < 2) return;
    const Vec3 at = Camera::main->worldToScreenPoint(tm->listPlacementsDungeon[1]->transform().position());
    tut3PlacementGlow->setScreenPosition({at.x, at.y});
}

// Prefers the cell of the hero just unlocked, then the first cell on show. It gives null without a
// menu or a visible cell; step 4 then shows its marker without framing or lifting anything.
UiElement* Tutorial::chooseHeroCell() const {
    TowerBuildMenu* menu = TowerBuildMenu::Instance;
    if (!menu) return nullptr;
    std::vector<TowerBuildCell*> listed = menu->listedCells();
    auto shown = [](const TowerBuildCell* c) { return c->element() && c->element()->activeSelf(); };
    for (TowerBuildCell* c : listed)
        if (c->thisTower == unlockedHero && shown(c)) return c->element();
    for (TowerBuildCell* c : listed)
        if (shown(c)) return c->element();
    return nullptr;
}

void Tutorial::frame(UiElement* marker, const UiElement* item) {
    if (!marker || !item) return;
    const UiRect r = item->rect();
    const UiRect p = marker->parent() ? marker->parent()->rect() : UiRect{};
    // With anchors and pivot at zero, position is an offset from the parent's corner. An item at x
    // 100, 50 wide, under a parent at x 20 gives x 72 and width 66.
    marker->anchorMin = marker->anchorMax = marker->pivot = {0, 0};
    marker->position = {r.x - p.x - kMarkerMargin, r.y - p.y - kMarkerMargin};
    marker->size = {r.width + 2 * kMarkerMargin, r.height + 2 * kMarkerMargin};
}

void Tutorial::lift(UiElement* shown, UiElement* item) {
    show(shown, true);
    // An item already lifted is left alone; otherwise drawing a step twice would record the
    // overlay as its home.
    if (!item || !tutParentForMovingThings || item->parent() == tutParentForMovingThings) return;
    // Taken before the item is detached, while its old parent still determines where it stands.
    const UiRect r = item->rect();
    lifted_.push_back({item, item->parent(), static_cast<size_t>(std::max(0, item->siblingIndex())), item->anchorMin,
                       item->anchorMax, item->pivot, item->position, item->size});
    item->setActive(true);
    const UiRect p = tutParentForMovingThings->rect();
    tutParentForMovingThings->addChild(item->detach());
    item->anchorMin = item->anchorMax = item->pivot = {0, 0};
    item->position = {r.x - p.x, r.y - p.y};
    item->size = {r.width, r.height};
}

// An item that is not lifted, null included, is ignored, so a step may call this without knowing
// whether the lift took place.
void Tutorial::putBack(UiElement* item) {
    auto it = std::find_if(lifted_.begin(), lifted_.end(), [item](const Lifted& l) { return l.item == item; });
    if (it == lifted_.end()) return;
    // A copy, because erase invalidates the iterator.
    const Lifted l = *it;
    lifted_.erase(it);
    // The old index restores the item's place among its siblings.
    l.home->insertChild(l.index, item->detach());
    item->anchorMin = l.anchorMin;
    item->anchorMax = l.anchorMax;
    item->pivot = l.pivot;
    item->position = l.position;
    item->size = l.size;
}

}  // namespace hr
