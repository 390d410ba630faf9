/*
 * Builds the hero roster once and afterwards only refreshes it. bindScreen() takes a row and a
 * cell out of the screen as patterns, clones them for each rarity and hero, and gives every cell's
 * icon its index in cells as the click argument, so the order of that vector must not change
 * later. updatePanel() then turns pages by hiding rows, updates every cell, including those on
 * hidden pages, and works out the collection progress of the eight rarities.
 */
#include "heroes/ViewHeroesPanel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroScreenText.h"
#include "heroes/HeroTiers.h"
#include "heroes/TowerInfoMenu.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr size_t kCellsPerRow = 6;

// The roster writes its own word for the slow class.
std::string rosterSpeedLine(EnumSpeed speed) {
    return speed == EnumSpeed::Slow ? "速度: <color=blue>缓慢</color>" : speedLine(speed);
}

}  // namespace

// The hero must not be null; bindScreen() skips missing ones. Text that stays the same is written
// here once, and updateCell() handles what changes.
void TowerViewCell::bind(UiElement& cell, const UiHandlers& handlers, Tower* hero) {
    UiBinder b(cell, handlers);
    bindHero(cell, b, hero);
    tierText = b.bind<UiText>("tierText");
    b.finish();
    fillStatic(rosterSpeedLine(hero->subClass->enumSpeed));
}

void TowerViewCell::updateCell() {
    // The tier is written only if updateHero() returns true and the hero is not exotic; otherwise
    // the text is left as it was.
    if (updateHero() && !thisTower->subClass->isExoticTower)
        tierText->text = "层级 " + std::to_string(thisTower->tierLevel);
}

void TowerViewCell::clickedCell() {
    if (thisTower->isUnlocked) TowerInfoMenu::open(thisTower);
}

void ViewHeroesPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    screen_ = &screen;
    handlers.add("clickedViewCell", [this](const std::string& a) {
        // A negative argument wraps to a huge size_t, so the single upper bound test rejects it
        // too.
        const size_t i = static_cast<size_t>(intArgument(a));
        if (i < cells.size()) cells[i].clickedCell();
    });
    handlers.add("clickedRosterPage", [this](const std::string& a) { clickedRosterPage(intArgument(a)); });
    UiBinder b(screen, handlers);
    UiElement* rows = b.bind<UiElement>("rosterRows");
    UiElement* rowPattern = b.bind<UiElement>("rosterRow");
    pageText = b.bind<UiText>("rosterPageText");
    prevButton = b.bind<UiButton>("rosterPrevButton");
    nextButton = b.bind<UiButton>("rosterNextButton");
    b.finish();

    const TowerManager& towers = *TowerManager::Instance;
    // The patterns leave the screen, so they do not appear as a row of their own, and live until
    // this method ends. The cell is taken out of the row before any row is cloned; otherwise each
    // row would start with an extra cell.
    std::unique_ptr<UiElement> rowLayout = rowPattern->detach();
    std::unique_ptr<UiElement> cellLayout = rowLayout->find("rosterCell")->detach();
    // Room for 9 x 6 = 54 cells, so the vector does not reallocate while it fills up to that size.
    cells.reserve(static_cast<size_t>(kRows) * kCellsPerRow);
    for (int r = 0; r < kRows; ++r) {
        UiElement& row = rows->addChild(rowLayout->clone());
        rowElements[static_cast<size_t>(r)] = &row;
        // Rows 0 to 7 hold rarities 1 to 8, row 8 the three exotic heroes. A null among them is
        // skipped below, which shortens the row but leaves no gap in the cell indices.
        const std::vector<Tower*> heroes =
            r < 8 ? rarityPool(towers, r + 1)
                  : std::vector<Tower*>{towers.exoticMelee, towers.exoticRange, towers.exoticMage};
        UiElement* cellRow = row.find("rosterCells");
        for (Tower* hero : heroes) {
            if (!hero) continue;
            UiElement& cell = cellRow->addChild(cellLayout->clone());
            // Read before emplace_back(), the size is the index of the cell about to be added;
            // read after it, a tap would lead to the next hero.
            if (auto* icon = dynamic_cast<UiSelectable*>(cell.find("towerIcon")))
                icon->argument = std::to_string(cells.size());
            cells.emplace_back().bind(cell, handlers, hero);
        }
        // Each cloned row repeats the same element names, so they are bound within this row's own
        // summary box.
        UiBinder summary(*row.find("summaryBox"), handlers);
        auto* title = summary.bind<UiText>("rarityTitle");
        auto* level = summary.bind<UiText>("levelText");
        auto* dmg = summary.bind<UiText>("dmgText");
        auto* progress = summary.bind<UiText>("progressText");
        auto* bar = summary.bind<UiSlider>("slider");
        summary.finish();
        if (r < 8) {
            const RarityLook& look = rarityLook(r + 1);
            title->text = look.label;
            title->color = r == 7 ? UIManager::colorExotic : look.color;
            levelText[static_cast<size_t>(r)] = level;
            dmgText[static_cast<size_t>(r)] = dmg;
            progressText[static_cast<size_t>(r)] = progress;
            slider[static_cast<size_t>(r)] = bar;
        } else {
            // The exotic row has no collection. Its widgets are not kept in the arrays, which is
            // why updatePanel() goes over eight rarities only.
            title->text = "(Exotic)";
            title->color = UIManager::colorExotic;
            level->text.clear();
            dmg->text = "技能树英雄";
            progress->text.clear();
            bar->setActive(false);
        }
    }
    updatePanel();
}

void ViewHeroesPanel::updatePanel() {
    if (!screen_) return;
    // Lets clickedRosterPage() add its step unchecked. With 9 rows at 3 a page there are pages 0
    // to 2, so a step to 3 ends on 2 and one to -1 on 0.
    page = std::clamp(page, 0, pages() - 1);
    // Integer division groups the rows: 0 to 2 are page 0, 3 to 5 page 1, 6 to 8 page 2.
    for (int r = 0; r < kRows; ++r)
        rowElements[static_cast<size_t>(r)]->setActive(r / kRaritiesPerPage == page);
    pageText->text = std::to_string(page + 1) + " / " + std::to_string(pages());
    prevButton->interactable = page > 0;
    nextButton->interactable = page + 1 < pages();
    for (TowerViewCell& cell : cells) cell.updateCell();

    GameManager& g = *GameManager::Instance;
    const TowerManager& towers = *TowerManager::Instance;
    for (int r = 1; r <= 8; ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        const int level = collectionLevel(g, r);
        levelText[i]->text = "等级 " + std::to_string(level);
        dmgText[i]->text = "+" + std::to_string(level * rarityLook(r).collectionPercent) + "% 伤害";
        const std::vector<Tower*>& pool = rarityPool(towers, r);
        // Progress is counted towards lifting the whole pool above its lowest tier. Tiers 2, 2, 3,
        // 4, 2, 2 give lowest 2 and above 2: the text reads 2 / 6 for tier 3 and the bar stands at
        // a third. When the last hero catches up, the lowest tier rises and the count starts over
        // from the heroes already beyond it. With a lowest tier of 0 the text speaks of unlocked
        // heroes instead.
        int lowest = 999;
        for (const Tower* t : pool) lowest = std::min(lowest, collectionTier(*t));
        int above = 0;
        for (const Tower* t : pool) above += collectionTier(*t) > lowest ? 1 : 0;
        progressText[i]->text = lowest == 0
                                    ? std::to_string(above) + " / 6 已解锁"
                                    : std::to_string(above) + " / 6 在阶层 " + std::to_string(lowest + 1);
        slider[i]->value = static_cast<float>(above) / 6.0f;
    }
}

void ViewHeroesPanel::clickedRosterPage(int step) {
    // The step may be negative to go back; updatePanel() brings the page into range before using
    // it.
    page += step;
    updatePanel();
}

void ViewHeroesPanel::update() {
    if (watch_.justShown(screen_)) updatePanel();
}

}  // namespace hr
