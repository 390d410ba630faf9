#pragma once
// The build list, opened by a tap on an empty slot: a cell for every hero, a page at a time; an
// owned hero that stands on no slot of the map being played can be built, the others are covered. It is the screen of the build-menu object
// (TowerManager::buildTowerMenu): showing the object shows the list, rebuilt.

#include <vector>

#include "heroes/TowerBuildCell.h"
#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiGrid;
class UiHandlers;
class UiText;

class TowerBuildMenu : public Component {
  public:
    static inline TowerBuildMenu* Instance = nullptr;

    std::vector<TowerBuildCell> cells;  // one per hero of the roster, in roster order
    UiGrid* buildCellGrid = nullptr;
    UiText* buildPageText = nullptr;
    UiButton* buildPrevButton = nullptr;
    UiButton* buildNextButton = nullptr;
    UiElement* buildEmptyText = nullptr;
    int page = 0;

    TowerBuildMenu() { Instance = this; }
    ~TowerBuildMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the list to its screen, makes a cell for every hero of the roster from the layout's
    // one cell, and registers the buttons' handlers; problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Shown: the first page, every cell brought up to date.
    void onEnable() override;
    void updateMenu();
    // Turns `step` pages on (-1 back).
    void clickedBuildPage(int step);

    // Every cell, in the order the list shows them (over every page): the heroes that can be
    // built first, then those on the field, then those not owned.
    std::vector<TowerBuildCell*> listedCells();
    // The cells whose hero can be built on the selected slot now.
    std::vector<TowerBuildCell*> buildableCells();
    int cellsPerPage() const;
};

}  // namespace hr
