/*
 * Builds one cell per hero from a single layout pattern and shows them a page at a time. A cell,
 * its roster entry and its buttons' argument share one index, which is how a click finds its way
 * back to the right cell. Showing the list or turning a page ends in updateMenu, which refreshes
 * the cells, sorts their elements inside the grid and reveals one page. The cells vector itself
 * stays in roster order.
 */
#include "heroes/TowerBuildMenu.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/TowerManager.h"
#include "core/Tower.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiLayout.h"

namespace hr {

void TowerBuildMenu::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedBuild", [this](const std::string& cell) {
        // A negative argument becomes a huge size_t here, so the single bounds check below rejects
        // it too.
        size_t i = static_cast<size_t>(intArgument(cell));
        if (i < cells.size()) cells[i].clickedBuild();
    });
    handlers.add("clickedBuildCell", [this](const std::string& cell) {
        size_t i = static_cast<size_t>(intArgument(cell));
        if (i < cells.size()) cells[i].clickedCell();
    });
    handlers.add("clickedBuildPage", [this](const std::string& step) { clickedBuildPage(intArgument(step)); });
    UiBinder b(screen, handlers);
    buildCellGrid = b.bind<UiGrid>("buildCellGrid");
    buildPageText = b.bind<UiText>("buildPageText");
    buildPrevButton = b.bind<UiButton>("buildPrevButton");
    buildNextButton = b.bind<UiButton>("buildNextButton");
    buildEmptyText = b.bind<UiElement>("buildEmptyText");
    UiElement* cellLayout = b.bind<UiElement>("buildCell");
    b.finish();

    // The layout's cell is the pattern of every hero's cell.
    std::unique_ptr<UiElement> pattern = cellLayout->detach();
    const std::vector<Tower*>& roster = TowerManager::Instance->listTowers;
    // Sized once, before the loop, because listedCells hands out pointers into this vector and a
    // later resize could invalidate them.
    cells.resize(roster.size());
    for (size_t i = 0; i < roster.size(); ++i) {
        UiElement& cell = buildCellGrid->addChild(pattern->clone());
        for (const char* button : {"buildButton", "towerIcon"})
            if (auto* s = dynamic_cast<UiSelectable*>(cell.find(button))) s->argument = std::to_string(i);
        cells[i].bind(cell, handlers, roster[i]);
        // Cells stay hidden until updateMenu picks the page to show.
        cell.setActive(false);
    }
}

void TowerBuildMenu::onEnable() {
    page = 0;
    updateMenu();
}

std::vector<TowerBuildCell*> TowerBuildMenu::listedCells() {
    // Every hero has its cell: first those that can be built now, then those already on the
    // field (covered), then those not owned yet (locked), each group in roster order.
    std::vector<TowerBuildCell*> listed;
    auto group = [](const TowerBuildCell& cell) {
        if (!cell.thisTower->isUnlocked) return 2;
        return cell.slotOnPlayedMap() == 0 ? 0 : 1;
    };
    // One pass per group keeps roster order within each group, with no need for a stable sort.
    for (int g = 0; g < 3; ++g)
        for (TowerBuildCell& cell : cells)
            if (group(cell) == g) listed.push_back(&cell);
    return listed;
}

std::vector<TowerBuildCell*> TowerBuildMenu::buildableCells() {
    std::vector<TowerBuildCell*> buildable;
    for (TowerBuildCell* cell : listedCells())
        if (cell->thisTower->isUnlocked && cell->slotOnPlayedMap() == 0) buildable.push_back(cell);
    return buildable;
}

int TowerBuildMenu::cellsPerPage() const {
    if (!buildCellGrid) return 1;
    const UiRect area = buildCellGrid->rect();
    const UiPadding& pad = buildCellGrid->padding;
    const float rowHeight = buildCellGrid->cellSize.y + buildCellGrid->spacing.y;
    // The last row needs no spacing after it, so one spacing is added before dividing. With height
    // 500, padding 10 and 10, cells 100 high and spacing 20, (500 - 20 + 20) / 120 gives 4 rows.
    const int rows =
        static_cast<int>((area.height - pad.top - pad.bottom + buildCellGrid->spacing.y) / rowHeight);
    return std::max(1, buildCellGrid->columnsFor(area) * std::max(1, rows));
}

void TowerBuildMenu::updateMenu() {
    if (!buildCellGrid) return;
    for (TowerBuildCell& cell : cells) {
        cell.updateCell();
        cell.element()->setActive(false);
    }
    const std::vector<TowerBuildCell*> listed = listedCells();
    // The grid lays its cells out in child order: put them in the order they are listed.
    for (TowerBuildCell* cell : listed) buildCellGrid->addChild(cell->element()->detach());
    const int perPage = cellsPerPage();
    // Rounds up: 13 cells at 6 per page give (13 + 5) / 6 = 3 pages, and page 2 then starts at
    // index 12 with one cell. An empty list still counts as one page, which keeps the clamp's
    // range valid.
    const int pages = std::max(1, (static_cast<int>(listed.size()) + perPage - 1) / perPage);
    page = std::clamp(page, 0, pages - 1);
    const size_t first = static_cast<size_t>(page * perPage);
    for (size_t i = first; i < listed.size() && i < first + static_cast<size_t>(perPage); ++i)
        listed[i]->element()->setActive(true);

    // Depends on buildable heroes, not listed ones, so it can appear above covered or locked
    // cells.
    buildEmptyText->setActive(buildableCells().empty());
    const bool paged = pages > 1;
    buildPageText->setActive(paged);
    buildPrevButton->setActive(paged);
    buildNextButton->setActive(paged);
    buildPageText->text = std::to_string(page + 1) + " / " + std::to_string(pages);
    buildPrevButton->interactable = page > 0;
    buildNextButton->interactable = page + 1 < pages;
}

void TowerBuildMenu::clickedBuildPage(int step) {
    // May step out of range; updateMenu clamps the page before using it.
    page += step;
    updateMenu();
}

}  // namespace hr
