// The build list as the player sees and works it: every hero has a cell, those that can be built
// first, those on the field covered and those not owned locked; building one on the selected
// slot; and its pages.

#include <gtest/gtest.h>

#include "heroes/HeroScreenText.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Works the build list through its screen: own() decides who can be built, clicking a slot opens
// the list for it, and press() clicks a cell's button through the canvas. The outcome is then read
// from both sides, the cells' widgets and the tower manager's slots. Cells are looked up by hero
// and not by position, because the list arranges them anew according to who is owned and who is on
// the field.
class BuildListScreen : public GameFixture {
  protected:
    TowerBuildMenu& list() { return *TowerBuildMenu::Instance; }
    // Slots are numbered from 1 and the list from 0, so slot(5) is element 4. There is no slot 0.
    TowerPlacement& slot(int num) { return *towers().listTowerPlacements[static_cast<size_t>(num - 1)]; }

    // Owns the first `count` regular heroes of the roster, in roster order.
    std::vector<Tower*> own(int count) {
        // Only unlocks, so heroes owned before stay owned. With fewer regular heroes than asked
        // for, the result is shorter than count.
        std::vector<Tower*> owned;
        for (Tower* h : towers().listTowers)
            if (!h->subClass->isExoticTower && static_cast<int>(owned.size()) < count) {
                h->isUnlocked = true;
                owned.push_back(h);
            }
        return owned;
    }

    TowerBuildCell& cellOf(const Tower& hero) {
        for (TowerBuildCell& c : list().cells)
            if (c.thisTower == &hero) return c;
        // The failure is recorded, but a reference has to be returned all the same, so the first
        // cell stands in and the test runs on.
        ADD_FAILURE() << "no cell";
        return list().cells.front();
    }

    // The heroes whose cells are on screen, in the order the grid shows them.
    std::vector<Tower*> shownHeroes() {
        std::vector<Tower*> shown;
        // Walks the grid's children, since their order is what the player sees, and matches each
        // to its cell. Cells hidden on another page fail the activeInHierarchy test and drop out.
        for (const auto& e : list().buildCellGrid->children())
            for (TowerBuildCell& c : list().cells)
                if (c.element() == e.get() && e->activeInHierarchy()) shown.push_back(c.thisTower);
        return shown;
    }

    void press(const UiElement& e) {
        // The click goes to a point on the canvas, so the button has to be visible for the press
        // to mean anything.
        ASSERT_TRUE(e.activeInHierarchy()) << e.name << " is not on screen";
        scene->findComponent<UiCanvas>()->click(e.rect().center());
    }
};

TEST_F(BuildListScreen, AnEmptySlotOffersTheOwnedHeroesOffTheFieldFirstAndCoversTheOthers) {
    std::vector<Tower*> owned = own(4);
    towers().buildTower(owned[1], &slot(1));
    towers().clickedTowerPlacement(&slot(3));
    ASSERT_TRUE(towers().buildTowerMenu->activeSelf());
    const std::vector<Tower*> shown = shownHeroes();
    ASSERT_EQ(shown.size(), 8u);
    // Of the four owned, owned[1] already stands on slot 1, so it moves behind the other three,
    // which keep their roster order. The remaining four of the page's eight cells are heroes not
    // owned.
    EXPECT_EQ(std::vector<Tower*>(shown.begin(), shown.begin() + 4),
              (std::vector<Tower*>{owned[0], owned[2], owned[3], owned[1]}));
    EXPECT_TRUE(cellOf(*owned[1]).activeCover->activeSelf()) << "on the field: covered";
    for (size_t i = 4; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i]->isUnlocked);
        EXPECT_TRUE(cellOf(*shown[i]).lockedPanel->activeSelf()) << "not owned: locked";
    }

    const Tower& first = *owned[0];
    const TowerBuildCell& cell = cellOf(first);
    EXPECT_EQ(cell.nameText->text, first.subClass->towerName);
    EXPECT_EQ(cell.lvlText->text, "Lv. 1");
    // The expected text is built with the helpers for damage and number format, so a change to a
    // hero's damage does not break this test; the label and the colour are fixed here.
    EXPECT_EQ(cell.dmgText->text,
              "伤害: <color=#C80000>" +
                  UIManager::convertNumberFormat(formatNumber(damagePerAttack(first), NumberForm::Whole)) +
                  "</color>");
    EXPECT_EQ(cell.speedText->text, speedLine(first.subClass->enumSpeed));
    EXPECT_EQ(cell.spellText->text, first.subClass->activeTitle);
    EXPECT_TRUE(cell.buildButton->activeSelf());
    EXPECT_FALSE(cell.activeCover->activeSelf());
}

TEST_F(BuildListScreen, BuildingPutsTheHeroOnTheSlotAndOpensItsUpgradeMenu) {
    std::vector<Tower*> owned = own(3);
    towers().clickedTowerPlacement(&slot(5));
    press(*cellOf(*owned[2]).buildButton);
    // A placement is stored twice, as the hero in the slot and as the slot's number in the hero,
    // and the two have to agree.
    EXPECT_EQ(slot(5).thisTower.get(), owned[2]);
    EXPECT_EQ(owned[2]->onPlaceNum, 5);
    EXPECT_EQ(towers().numActiveTowers, 1);
    EXPECT_FALSE(towers().buildTowerMenu->activeSelf());
    EXPECT_TRUE(towers().upgradeTowerMenu->activeSelf());
    EXPECT_EQ(TowerUpgradeMenu::Instance->thisTower, owned[2]);
    EXPECT_TRUE(towers().towerRangeCircle->activeSelf());

    towers().clickedTowerPlacement(&slot(6));  // the next empty slot shows it covered
    const std::vector<Tower*> shown = shownHeroes();
    // owned[2] would be third by roster order as well, so the order alone does not show that it
    // counts as placed. The missing build button does.
    EXPECT_EQ(std::vector<Tower*>(shown.begin(), shown.begin() + 3),
              (std::vector<Tower*>{owned[0], owned[1], owned[2]}));
    EXPECT_FALSE(cellOf(*owned[2]).buildButton->activeSelf());
}

TEST_F(BuildListScreen, ACellShowsWhetherItsHeroIsOwnedAndWhetherItStandsOnThisMap) {
    std::vector<Tower*> owned = own(2);
    TowerBuildCell& placed = cellOf(*owned[0]);
    towers().buildTower(owned[0], &slot(2));
    // The hero was placed directly and not through the list, so the cell is refreshed by hand
    // before it is read.
    placed.updateCell();
    EXPECT_FALSE(placed.buildButton->activeSelf());
    EXPECT_TRUE(placed.activeCover->activeSelf());

    towers().removeTower(owned[0]);
    placed.updateCell();
    EXPECT_TRUE(placed.buildButton->activeSelf());
    EXPECT_FALSE(placed.activeCover->activeSelf());

    // On the challenge map only its own slots count.
    towers().buildTower(owned[0], &slot(2));
    // The hero still stands on slot 2 of the ordinary map, but that slot is not one of the
    // challenge map's, so he can be built again there.
    ui().isPlayingChallengeMap = true;
    placed.updateCell();
    EXPECT_TRUE(placed.buildButton->activeSelf());

    Tower* stranger = nullptr;
    for (Tower* h : towers().listTowers)
        if (!h->isUnlocked) stranger = h;
    ASSERT_NE(stranger, nullptr);
    TowerBuildCell& locked = cellOf(*stranger);
    locked.updateCell();
    EXPECT_TRUE(locked.lockedPanel->activeSelf());
    EXPECT_FALSE(locked.unlockedPanel->activeSelf());
    EXPECT_EQ(locked.towerIcon->color, UIManager::colorBlack);
}

TEST_F(BuildListScreen, EveryHeroTakesItsPlaceOnThePages) {
    // Eleven is one full page of 8 and 3 more, so the owned heroes run over onto the second page.
    std::vector<Tower*> owned = own(11);
    towers().clickedTowerPlacement(&slot(1));
    const int perPage = list().cellsPerPage();
    ASSERT_EQ(perPage, 8);
    // Rounds up, so a page that is only partly filled counts too: 17 heroes at 8 a page would give
    // (17 + 7) / 8 = 3.
    const int pages = (static_cast<int>(towers().listTowers.size()) + perPage - 1) / perPage;
    EXPECT_EQ(shownHeroes(), std::vector<Tower*>(owned.begin(), owned.begin() + perPage));
    EXPECT_EQ(list().buildPageText->text, "1 / " + std::to_string(pages));
    EXPECT_FALSE(list().buildPrevButton->interactable);

    press(*list().buildNextButton);
    const std::vector<Tower*> second = shownHeroes();
    EXPECT_EQ(std::vector<Tower*>(second.begin(), second.begin() + 3),
              std::vector<Tower*>(owned.begin() + perPage, owned.end()));
    // One press has already led to page 2, so pages - 2 more reach the last: with 3 pages the loop
    // presses once.
    for (int i = 2; i < pages; ++i) press(*list().buildNextButton);
    EXPECT_EQ(list().buildPageText->text, std::to_string(pages) + " / " + std::to_string(pages));
    EXPECT_FALSE(list().buildNextButton->interactable);
    press(*list().buildPrevButton);
    // page counts from 0 while the text counts from 1. The last page is pages - 1, and one step
    // back is pages - 2.
    EXPECT_EQ(list().page, pages - 2);

    // With every owned hero on the field the list says so above its cells.
    towers().clickedTowerPlacement(&slot(1));
    // The eleven heroes fill slots 2 to 12, which leaves slot 13 empty to open the list from.
    for (int i = 0; i < 11; ++i) towers().buildTower(owned[static_cast<size_t>(i)], &slot(i + 2));
    towers().clickedTowerPlacement(&slot(13));
    EXPECT_TRUE(list().buildableCells().empty());
    EXPECT_TRUE(list().buildEmptyText->activeSelf());
}

TEST_F(BuildListScreen, BuildingDuringTheTutorialMovesItOn) {
    std::vector<Tower*> owned = own(1);
    // The step is set directly, as if the tutorial had got this far. Building through the button
    // has to advance it by exactly one.
    DataManager::Instance->onTutNum = 4;
    towers().clickedTowerPlacement(&slot(2));
    press(*cellOf(*owned[0]).buildButton);
    EXPECT_EQ(DataManager::Instance->onTutNum, 5);
}

}  // namespace
}  // namespace hr
