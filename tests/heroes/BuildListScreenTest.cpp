// The build list as the player sees and works it: which heroes it offers, their cells, building
// one on the selected slot, and its pages.

#include <gtest/gtest.h>

#include "heroes/HeroScreenText.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

class BuildListScreen : public GameFixture {
  protected:
    TowerBuildMenu& list() { return *TowerBuildMenu::Instance; }
    TowerPlacement& slot(int num) { return *towers().listTowerPlacements[static_cast<size_t>(num - 1)]; }

    // Owns the first `count` regular heroes of the roster, in roster order.
    std::vector<Tower*> own(int count) {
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
        ADD_FAILURE() << "no cell";
        return list().cells.front();
    }

    std::vector<Tower*> shownHeroes() {
        std::vector<Tower*> shown;
        for (TowerBuildCell& c : list().cells)
            if (c.element()->activeInHierarchy()) shown.push_back(c.thisTower);
        return shown;
    }

    void press(const UiElement& e) {
        ASSERT_TRUE(e.activeInHierarchy()) << e.name << " is not on screen";
        scene->findComponent<UiCanvas>()->click(e.rect().center());
    }
};

TEST_F(BuildListScreen, AnEmptySlotOffersTheOwnedHeroesOffTheField) {
    std::vector<Tower*> owned = own(4);
    towers().buildTower(owned[1], &slot(1));
    towers().clickedTowerPlacement(&slot(3));
    ASSERT_TRUE(towers().buildTowerMenu->activeSelf());
    EXPECT_EQ(shownHeroes(), (std::vector<Tower*>{owned[0], owned[2], owned[3]}));

    const Tower& first = *owned[0];
    const TowerBuildCell& cell = cellOf(first);
    EXPECT_EQ(cell.nameText->text, first.subClass->towerName);
    EXPECT_EQ(cell.lvlText->text, "Lv. 1");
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
    EXPECT_EQ(slot(5).thisTower.get(), owned[2]);
    EXPECT_EQ(owned[2]->onPlaceNum, 5);
    EXPECT_EQ(towers().numActiveTowers, 1);
    EXPECT_FALSE(towers().buildTowerMenu->activeSelf());
    EXPECT_TRUE(towers().upgradeTowerMenu->activeSelf());
    EXPECT_EQ(TowerUpgradeMenu::Instance->thisTower, owned[2]);
    EXPECT_TRUE(towers().towerRangeCircle->activeSelf());

    towers().clickedTowerPlacement(&slot(6));  // the next empty slot no longer offers it
    EXPECT_EQ(shownHeroes(), (std::vector<Tower*>{owned[0], owned[1]}));
}

TEST_F(BuildListScreen, ACellShowsWhetherItsHeroIsOwnedAndWhetherItStandsOnThisMap) {
    std::vector<Tower*> owned = own(2);
    TowerBuildCell& placed = cellOf(*owned[0]);
    towers().buildTower(owned[0], &slot(2));
    placed.updateCell();
    EXPECT_FALSE(placed.buildButton->activeSelf());
    EXPECT_TRUE(placed.activeCover->activeSelf());

    towers().removeTower(owned[0]);
    placed.updateCell();
    EXPECT_TRUE(placed.buildButton->activeSelf());
    EXPECT_FALSE(placed.activeCover->activeSelf());

    // On the challenge map only its own slots count.
    towers().buildTower(owned[0], &slot(2));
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

TEST_F(BuildListScreen, ManyHeroesTakeSeveralPages) {
    std::vector<Tower*> owned = own(11);
    towers().clickedTowerPlacement(&slot(1));
    const int perPage = list().cellsPerPage();
    ASSERT_EQ(perPage, 8);
    EXPECT_EQ(shownHeroes(), std::vector<Tower*>(owned.begin(), owned.begin() + perPage));
    EXPECT_EQ(list().buildPageText->text, "1 / 2");
    EXPECT_FALSE(list().buildPrevButton->interactable);

    press(*list().buildNextButton);
    EXPECT_EQ(shownHeroes(), std::vector<Tower*>(owned.begin() + perPage, owned.end()));
    EXPECT_EQ(list().buildPageText->text, "2 / 2");
    EXPECT_FALSE(list().buildNextButton->interactable);
    press(*list().buildPrevButton);
    EXPECT_EQ(list().page, 0);

    // One page needs no page buttons; no free hero says so.
    towers().clickedTowerPlacement(&slot(1));
    for (int i = 0; i < 10; ++i) towers().buildTower(owned[static_cast<size_t>(i)], &slot(i + 2));
    towers().clickedTowerPlacement(&slot(12));
    EXPECT_FALSE(list().buildNextButton->activeSelf());
    EXPECT_FALSE(list().buildEmptyText->activeSelf());
    towers().buildTower(owned[10], &slot(12));
    towers().clickedTowerPlacement(&slot(13));
    EXPECT_TRUE(shownHeroes().empty());
    EXPECT_TRUE(list().buildEmptyText->activeSelf());
}

TEST_F(BuildListScreen, BuildingDuringTheTutorialMovesItOn) {
    std::vector<Tower*> owned = own(1);
    DataManager::Instance->onTutNum = 4;
    towers().clickedTowerPlacement(&slot(2));
    press(*cellOf(*owned[0]).buildButton);
    EXPECT_EQ(DataManager::Instance->onTutNum, 5);
}

}  // namespace
}  // namespace hr
