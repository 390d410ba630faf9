#pragma once
// The hero information sheet: who a hero is, its rarity and level, its live figures, its ability
// and its tier progress; for an exotic hero its ability and the five passive skills with their
// skill-tree levels. Read-only; it fills itself each time it is shown. It is the screen of the
// sheet object (TowerManager::infoTowerMenu), opened for the hero an opener sets in thisTower.

#include <array>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiElement;
class UiHandlers;
class UiImage;
class UiSlider;
class UiText;

class TowerInfoMenu : public Component {
  public:
    static inline TowerInfoMenu* Instance = nullptr;

    Tower* thisTower = nullptr;

    // The regular view.
    UiElement* normalPanel = nullptr;
    UiImage* towerIcon = nullptr;
    UiText* nameText = nullptr;
    UiText* rareText = nullptr;
    std::vector<UiImage*> starsList;
    UiText* levelText = nullptr;
    UiText* typeText = nullptr;
    UiText* statsText = nullptr;
    UiImage* spellIcon = nullptr;
    UiText* spellName = nullptr;
    UiText* spellCooldown = nullptr;
    UiText* spellDesc = nullptr;
    UiText* tierLevelText = nullptr;
    UiText* tierBonusText = nullptr;
    UiText* tierNextAmt = nullptr;
    UiSlider* tierSlider = nullptr;

    // The exotic view.
    UiElement* exoticPanel = nullptr;
    UiImage* exTowerIcon = nullptr;
    UiText* exNameText = nullptr;
    UiText* exTypeText = nullptr;
    UiImage* activeIcon = nullptr;
    UiText* activeName = nullptr;
    UiText* activeCooldown = nullptr;
    UiText* activeDesc = nullptr;
    std::array<UiImage*, 5> passiveIcon{};
    std::array<UiText*, 5> passiveName{}, passiveLevel{}, passiveDesc{};

    TowerInfoMenu() { Instance = this; }
    ~TowerInfoMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Shows the sheet of `hero` (every opener goes through here).
    static void open(Tower* hero);

    void onEnable() override { updateMenu(); }
    void updateMenu();
    void clickExitButton();

  private:
    void updateRegular();
    void updateExotic();
};

}  // namespace hr
