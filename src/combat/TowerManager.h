#pragma once
// The registry of heroes and build slots: every hero of the roster, the slots of the map being
// played, the selected slot and hero, and the enemy the player tapped as focus target.

#include <vector>

#include "platform/Math.h"

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hr {

class Enemy;
class GameObject;
class Tower;
class Visual;
class TowerPlacement;

class TowerManager : public Component {
public:
    static inline TowerManager* Instance = nullptr;

    GameObject* buildTowerMenu = nullptr;
    GameObject* infoTowerMenu = nullptr;
    GameObject* upgradeTowerMenu = nullptr;
    GameObject* newUnlockedLoadingMenu = nullptr;
    GameObject* newTowersPanel = nullptr;
    int numActiveTowers = 0;
    TowerPlacement* activePlacement = nullptr;
    Tower* activeTower = nullptr;
    std::vector<TowerPlacement*> listTowerPlacements;
    std::vector<TowerPlacement*> listPlacementsDungeon;
    std::vector<TowerPlacement*> listPlacementsIslands;
    std::vector<TowerPlacement*> listPlacementsTemple;
    std::vector<TowerPlacement*> listPlacementsUndead;
    std::vector<TowerPlacement*> listPlacementsDesert;
    std::vector<TowerPlacement*> listPlacementsChallenge;
    std::vector<Tower*> listTowers;  // the whole roster, always 51 heroes, in save-record order
    std::vector<Tower*> commonTowers, uncommonTowers, rareTowers, ultrarareTowers, legendaryTowers,
        mythicTowers, celestialTowers, godTowers;
    Tower* ranger = nullptr;
    Tower* assassin = nullptr;
    Tower* necromancer = nullptr;
    Tower* warden = nullptr;
    Tower* godOfPrecision = nullptr;
    Tower* godOfWar = nullptr;
    Tower* exoticMelee = nullptr;
    Tower* exoticRange = nullptr;
    Tower* exoticMage = nullptr;
    Ref<Enemy> focusEnemy;
    GameObject* towerRangeCircle = nullptr;

    TowerManager();
    ~TowerManager() override;

    // Selects `placement`, or deselects it when it is already selected.
    void clickedTowerPlacement(TowerPlacement* placement);
    // Deselects the active slot (as a second tap on it) and closes the main menu.
    void clickedExitButton();
    void updateRangeCircle();
    // Clears the focus target and puts the focus arrow back, hidden.
    void initEnemyFocusArrow();

    // Puts `hero` on `placement` (the build menu's action on the selected slot).
    void buildTower(Tower* hero, TowerPlacement* placement);
    // Takes `hero` off its slot and out of the field.
    void removeTower(Tower* hero);
    // Puts every hero with a regular slot (onPlaceNum) back on that slot of listTowerPlacements;
    // the heroes put back.
    int returnHeroesToSlots();
    // Where heroes off the field wait, out of sight.
    static constexpr float parkingHeight = 65.0f;

private:
    void refreshAllPlacements();
    // The flash around the hero built last goes with that hero's selection: a removal or the
    // next build puts it out at once instead of leaving it around a slot nobody has selected.
    void putOutBuildFlash();
    Ref<Visual> buildFlash_;
    bool challengeMapActive() const;
};

}  // namespace hr
