#pragma once
// The roster of the heroes' menu: a cell for every hero (owned ones with level, damage and tier,
// the others as black silhouettes) beside the collections summary, one row per rarity, a few
// rarities a page. Tapping an owned hero opens its information sheet.

#include <array>
#include <vector>

#include "heroes/HeroCell.h"
#include "platform/scene/Component.h"
#include "ui/ShownWatch.h"

namespace hr {

class Tower;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiSlider;
class UiText;

// One hero's cell of the roster: with its tier.
class TowerViewCell : public HeroCell {
  public:
    UiText* tierText = nullptr;

    void bind(UiElement& cell, const UiHandlers& handlers, Tower* hero);
    void updateCell();
    // An owned hero's information sheet.
    void clickedCell();
};

class ViewHeroesPanel : public Component {
  public:
    static inline ViewHeroesPanel* Instance = nullptr;
    static constexpr int kRaritiesPerPage = 3;
    // Rarities 1 ... 8, then the exotic heroes of the skill tree, as a ninth row.
    static constexpr int kRows = 9;

    std::vector<TowerViewCell> cells;  // row by row, six a row
    // The collections summary, per rarity 1 ... 8 at index 0 ... 7.
    std::array<UiText*, 8> levelText{}, dmgText{}, progressText{};
    std::array<UiSlider*, 8> slider{};
    std::array<UiElement*, kRows> rowElements{};
    UiText* pageText = nullptr;
    UiButton* prevButton = nullptr;
    UiButton* nextButton = nullptr;
    int page = 0;

    ViewHeroesPanel() { Instance = this; }
    ~ViewHeroesPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    // The cells and the summary brought up to date.
    void updatePanel();
    void clickedRosterPage(int step);
    // Refreshes itself each time its page of the main menu appears.
    void update() override;

    static int pages() { return (kRows + kRaritiesPerPage - 1) / kRaritiesPerPage; }

  private:
    UiElement* screen_ = nullptr;
    ShownWatch watch_;
};

}  // namespace hr
