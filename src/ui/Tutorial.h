#pragma once
// The ten-step tutorial of a new player, over the game's own screens: a dimmed background with
// the step's explanation, and the one thing the step asks for lifted above it (the menu button,
// the first hero's unlock, a build cell, the upgrade button). The step is DataManager::onTutNum;
// the actions it waits for advance it and call UIManager::doTutorial.

#include <array>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiCanvas;
class UiElement;
class UiImage;

class Tutorial : public Component {
public:
    static inline Tutorial* Instance = nullptr;

    UiElement* tutBg = nullptr;
    UiElement* tutParentForMovingThings = nullptr;
    std::array<UiElement*, 9> tutPanels{};  // tut1Panel ... tut9Panel
    UiElement* tut1ArrowToMainMenu = nullptr;
    UiElement* tut1MainMenuButton = nullptr;
    UiElement* tut1MainMenuButtonParent = nullptr;
    UiElement* tut2CellBg = nullptr;
    UiElement* tut2UnlockCell = nullptr;
    UiElement* tut2UnlockCellParent = nullptr;
    UiElement* tut2SummaryPanel = nullptr;  // over the first unlock's result
    UiElement* tut3PlacementGlow = nullptr;
    UiElement* tut4CellBg = nullptr;
    UiElement* tut4HeroCell = nullptr;  // the build cell chosen at step 4
    UiElement* tut4HeroCellParent = nullptr;
    UiElement* tut5UpgradePanel = nullptr;
    UiElement* tut5UpgradePanelParent = nullptr;
    UiImage* soundImage = nullptr;
    std::string soundOnSprite = "soundOn";
    std::string soundOffSprite = "soundOff";
    // The hero of the first unlock: the build cell step offers it.
    Tower* unlockedHero = nullptr;

    Tutorial() { Instance = this; }
    ~Tutorial() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the tutorial's screen and the items it lifts from the other screens of `canvas`,
    // which must be loaded already; problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiCanvas& canvas);

    void doTutorial();
    void tutContinueButton();
    void tutMuteButton();

    // The first unlock's steps: its button was pressed (the step's overlay goes), its result is
    // shown (the explanation comes), and the result was closed (the placement step begins).
    void closeUnlockOverlay();
    void showUnlockSummary();
    void finishUnlock();

    // The glow follows the slot the placement step asks for.
    void update() override;

private:
    struct Lifted {
        UiElement* item;
        UiElement* home;
        size_t index;
        Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    UiElement* panel(int step) const { return tutPanels[static_cast<size_t>(step - 1)]; }
    // Shows `shown` and moves `item` above the dimmed background, where it keeps its place on
    // the screen; putBack returns it where it was.
    void lift(UiElement* shown, UiElement* item);
    // Places `marker` as a frame around `item`.
    static void frame(UiElement* marker, const UiElement* item);
    void putBack(UiElement* item);
    UiElement* chooseHeroCell() const;
    void finish();

    std::vector<Lifted> lifted_;
};

}  // namespace hr
