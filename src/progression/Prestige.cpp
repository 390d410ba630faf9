// The ways on after a defeat: prestige (the next map from wave 1, everything kept), continue
// (half the wave reached) and the new player's restart of the same wave.

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/Tower.h"
#include "platform/Show.h"
#include "platform/Numeric.h"
#include "platform/scene/GameObject.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {


void removeAllEnemies() { EnemyManager::Instance->destroyAllEnemies(); }

void playPrestigeSound() {
    if (SoundManager::Instance) SoundManager::Instance->playPrestige();
}

void saveNow() {
    if (DataManager::Instance) DataManager::Instance->saveData(true);
}

}  // namespace

// Takes half the current wave, raises it by the aura and card bonuses, cuts off the fraction and
// rounds down to a multiple of 5. At wave 47 without bonuses 23.5 becomes 23, then 20; with
// auraLvl6 at 10 the factor is 1.2, so 28.2 becomes 28, then 25.
int UIManager::getMaxBossRushWave() const {
    const GameManager& g = *GameManager::Instance;
    float f = 1.0f;
    f += 0.02f * static_cast<float>(g.auraLvl6);
    f += 0.01f * static_cast<float>(g.cardBossRushWave1);
    f += 0.02f * static_cast<float>(g.cardBossRushWave2);
    f += 0.03f * static_cast<float>(g.cardBossRushWave3);
    f += 0.04f * static_cast<float>(g.cardBossRushWave4);
    f += 0.05f * static_cast<float>(g.cardBossRushWave5);
    float half = static_cast<float>(g.onWaveNum) * 0.5f;
    int v = truncToInt(half * f);
    return v / 5 * 5;
}

// Records the choice and raises the white cover; the reset itself is left to doPrestige, which
// reads keepTowers and clears isPrestiging near its end.
void UIManager::buttonDefeatRestart(int keep) {
    playPrestigeSound();
    keepTowers = keep;
    show(defeatPanel, false);
    show(prestigeWhiteBg, true);
    isPrestiging = true;
    SendMsgAndroidUtil::ClickSelectBtn("buttonDefeatRestart");
}

void UIManager::doPrestige() {
    GameManager& g = *GameManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    removeAllEnemies();
    bossRushActive = 0;
    // Has to come before onWaveNum is set to 1, since the limit is worked out from the wave
    // reached; from wave 1 without bonuses it would be 0.
    g.maxBossRushWave = getMaxBossRushWave();
    g.baseEnemyHp = 10;
    g.onWaveNum = 1;

    if (tm.upgradeTowerMenu) tm.upgradeTowerMenu->setActive(false);
    tm.activePlacement = nullptr;
    tm.activeTower = nullptr;
    tm.updateRangeCircle();
    g.statPrestiges += 1;
    g.statCurrRunTime = 0;
    for (TowerPlacement* p : tm.listTowerPlacements) {
        p->thisTower = nullptr;
        p->updatePlacementObject();
    }

    // Map numbers count from 0 and wrap round: with 5 maps, 4 is followed by 0. An empty listMaps
    // counts as 5 maps.
    const int mapCount = listMaps.empty() ? 5 : static_cast<int>(listMaps.size());
    g.onMapNum = g.onMapNum + 1 >= mapCount ? 0 : g.onMapNum + 1;
    useMap(g.onMapNum);

    if (keepTowers) {
        tm.returnHeroesToSlots();
    } else {
        for (TowerPlacement* p : tm.listTowerPlacements) {
            p->thisTower = nullptr;
            p->updatePlacementObject();
        }
        // Heroes that are not kept in place stay in listTowers; they lose their place number and
        // move to the parking height.
        for (Tower* hero : tm.listTowers) {
            hero->onPlaceNum = 0;
            hero->transform().setPosition({0, TowerManager::parkingHeight, 0});
        }
        tm.numActiveTowers = 0;
    }

    updateWavePanel();
    g.orcHordeActiveTime = 0;
    EnemyManager::Instance->orcsInPlay = 0;
    updateBossRushButton();
    isPrestiging = false;
    show(prestigeWhiteBg, false);
    EnemyManager::Instance->needNewWave = true;
    saveNow();
}

void UIManager::clickedTimeWarpButton() {
    // Instance is looked up when the callback runs, so nothing happens if there is no UIManager by
    // then.
    SendMsgAndroidUtil::ClickWatchAdBtn("TimeWarp", [] {
        if (UIManager::Instance) UIManager::Instance->buttonDefeatContinue();
    });
}

void UIManager::buttonDefeatContinue() {
    isWatchingAd = false;
    playPrestigeSound();
    show(defeatPanel, false);
    show(prestigeWhiteBg, true);
    isContinuing = true;
}

void UIManager::doContinue() {
    GameManager& g = *GameManager::Instance;
    bossRushActive = 0;
    // Worked out from the wave reached, so it must stay ahead of the lowering of onWaveNum below.
    g.maxBossRushWave = getMaxBossRushWave();
    const int reached = g.onWaveNum;
    removeAllEnemies();
    // Subtracting the rounded-down half rounds the result up: 47 gives 24, and 1 stays 1 instead
    // of becoming 0.
    const int wave = reached - reached / 2;
    g.baseEnemyHp = g.calcNewEnemyHp(10, 1, wave);
    g.onWaveNum = wave;
    updateWavePanel();
    g.orcHordeActiveTime = 0;
    EnemyManager::Instance->orcsInPlay = 0;
    EnemyManager::Instance->needNewWave = true;
    updateBossRushButton();
    isContinuing = false;
    show(prestigeWhiteBg, false);
    saveNow();
}

// Acts at once, without the white cover or a later step. onWaveNum and baseEnemyHp are left alone,
// so needNewWave asks for the same wave again.
void UIManager::clickedRestartWaveNewPlayer() {
    isWatchingAd = false;
    playPrestigeSound();
    show(defeatNewPlayerPanel, false);
    removeAllEnemies();
    GameManager::Instance->orcHordeActiveTime = 0;
    EnemyManager::Instance->orcsInPlay = 0;
    EnemyManager::Instance->needNewWave = true;
    SendMsgAndroidUtil::ClickSelectBtn("RestartWaveNewPlayer");
}

}  // namespace hr
