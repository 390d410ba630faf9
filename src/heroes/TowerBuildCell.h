#pragma once
// One hero's cell in the build list: who the hero is, how strong, and a build button while the
// hero is owned and stands on no slot of the map being played.

#include "heroes/HeroCell.h"

namespace hr {

class Tower;
class UiButton;
class UiElement;
class UiHandlers;

class TowerBuildCell : public HeroCell {
  public:
    UiButton* buildButton = nullptr;
    UiElement* activeCover = nullptr;

    // Binds the cell to its element tree `cell` (a copy of the layout's cell) and to `hero`, and
    // fills in what never changes; the binder's problems are thrown as a UiLoadError.
    void bind(UiElement& cell, const UiHandlers& handlers, Tower* hero);

    // What the hero is now: owned or not, its level and damage, on the field or not.
    void updateCell();
    // An owned hero's information sheet, once the tutorial is over.
    void clickedCell();
    // Puts the hero on the selected slot; the list closes and the upgrade menu opens.
    void clickedBuild();

    // The hero's slot number on the map being played (the challenge map's while it loads or
    // runs), 0 when it stands on none.
    int slotOnPlayedMap() const;
};

}  // namespace hr
