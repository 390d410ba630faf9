// The challenge map: entry from its panel, the setup once the entry fade is over, the start, the
// end when a monster gets through with its payout, and the way back to the regular run once the
// leaving fade is over. Its monsters are spawned by the wave registry.

#include <array>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/Tower.h"
#include "modes/ChallengeMapPanel.h"
#include "platform/DateTime.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr Vec3 kChallengeCamera{1, 20, 0};
constexpr Vec3 kHeroParking{0, TowerManager::parkingHeight, 0};

void playPrestigeSound() {
    if (SoundManager::Instance) SoundManager::Instance->playPrestige();
}

void saveNow() {
    if (DataManager::Instance) DataManager::Instance->saveData(true);
}

// Skill buttons 1 to 3 ready again and every power spell over, on the way in and out.
void resetSkills(UIManager& ui, GameManager& g) {
    for (size_t b = 0; b < 3; ++b) {
        show(ui.skillActiveFills[b], false);
        show(ui.skillCooldownFills[b], false);
        show(ui.skillTimeTexts[b], false);
        if (ui.skillButtons[b]) ui.skillButtons[b]->interactable = true;
    }
    for (float* f : {&g.skillActive1, &g.skillActive2, &g.skillActive3, &g.skillActive4, &g.skillActive5,
                     &g.skillActive6, &g.skillActive7, &g.skillActive8, &g.skillCooldown1, &g.skillCooldown2,
                     &g.skillCooldown3, &g.skillCooldown4, &g.skillCooldown5, &g.skillCooldown6,
                     &g.skillCooldown7, &g.skillCooldown8})
        *f = 0;
}

void closeSelection(TowerManager& tm) {
    show(tm.upgradeTowerMenu, false);
    tm.activePlacement = nullptr;
    tm.activeTower = nullptr;
    tm.updateRangeCircle();
}

// Every challenge slot empty and every hero off it.
void clearChallengeSlots(TowerManager& tm) {
    for (TowerPlacement* p : tm.listPlacementsChallenge) {
        p->thisTower = nullptr;
        p->updatePlacementObject();
    }
    for (Tower* hero : tm.listTowers) {
        hero->onPlaceNumChallenge = 0;
        hero->transform().setPosition(kHeroParking);
    }
}

// The challenge map's health of its first monster: the waves up to half the highest wave, less
// what the cards take off.
double firstMonsterHp(const GameManager& g) {
    const double waves = g.calcNewEnemyHp(10, 1, g.statHighestWave / 2);
    float cards = 1.0f;
    cards -= 0.01f * static_cast<float>(g.cardChallengeHp1);
    cards -= 0.02f * static_cast<float>(g.cardChallengeHp2);
    cards -= 0.03f * static_cast<float>(g.cardChallengeHp3);
    cards -= 0.04f * static_cast<float>(g.cardChallengeHp4);
    cards -= 0.05f * static_cast<float>(g.cardChallengeHp5);
    return roundHalfEven(waves * static_cast<double>(cards));
}

int paidOrbs(const GameManager& g, int orbs) {
    float cards = 1.0f;
    cards += 0.01f * static_cast<float>(g.cardChallengeOrbs1);
    cards += 0.02f * static_cast<float>(g.cardChallengeOrbs2);
    cards += 0.03f * static_cast<float>(g.cardChallengeOrbs3);
    cards += 0.04f * static_cast<float>(g.cardChallengeOrbs4);
    cards += 0.05f * static_cast<float>(g.cardChallengeOrbs5);
    return truncToInt(cards * static_cast<float>(orbs));
}

}  // namespace

void UIManager::clickedOpenChallengeMapPanel() {
    if (!DataManager::Instance || DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;
    show(challengeMapPanel, true);
    if (ChallengeMapPanel::Instance) ChallengeMapPanel::Instance->updatePanel();
}

void UIManager::clickedPlayChallengeMap() {
    GameManager& g = *GameManager::Instance;
    show(challengeMapPanel, false);
    g.challengeMapNextDate = formatDateTime(g.currTime.addDays(1).date());
    g.checkTimes();
    g.movedTower = false;
    resetSkills(*this, g);
    playPrestigeSound();
    show(prestigeWhiteBg, true);
    isLoadingChallengeMap = true;
    for (Enemy* e : EnemyManager::Instance->listCurrEnemies) e->makeGoIdle();
}

void UIManager::doChallengeMap() {
    GameManager& g = *GameManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    em.challengeKills = 0;
    em.needNewWave = false;  // no regular waves while the mode runs
    isLoadingChallengeMap = false;
    isPlayingChallengeMap = true;
    em.destroyAllEnemies();
    // A bounty boss taken off the field this way keeps its health and may be spawned again.
    g.bountyIsSpawned = false;
    em.challengeEnemyHp = firstMonsterHp(g);
    bossRushActive = 0;
    closeSelection(tm);
    for (GameObject* map : listMaps) show(map, false);
    show(mapChallenge, true);
    tm.listTowerPlacements = tm.listPlacementsChallenge;
    if (mainCamera) mainCamera->transform.setPosition(kChallengeCamera);
    clearChallengeSlots(tm);
    tm.numActiveTowers = 0;
    updateWavePanel();
    g.orcHordeActiveTime = 0;
    em.orcsInPlay = 0;
    em.challengeMapEnemyCount = 0;
    for (UiImage* icon :
         {bountyImage, tournamentImage, challengeMapImage, epicBossImage, orcHordeImage, bossRushImage})
        show(icon, false);
    show(challengeMapStartButton, true);
    show(prestigeWhiteBg, false);
    saveNow();
}

void UIManager::clickedChallengeMapStartButton() {
    challengeMapReadyToSpawn = true;
    show(challengeMapStartButton, false);
}

void UIManager::endChallengeMap() {
    if (!isPlayingChallengeMap) return;  // a second monster through in the same frame
    GameManager& g = *GameManager::Instance;
    const int kills = EnemyManager::Instance->challengeKills;
    isPlayingChallengeMap = false;
    challengeMapReadyToSpawn = false;
    const int paid = paidOrbs(g, challengeMapOrbs(kills));
    g.resOrbs = wrapAdd(g.resOrbs, paid);
    g.leadChalMapKills = kills;
    if (kills > g.challengeMapKillRecord) g.challengeMapKillRecord = kills;
    if (ChallengeMapPanel::Instance)
        ChallengeMapPanel::Instance->showResult(kills, g.challengeMapKillRecord, paid);
    show(challengeMapDefeatPanel, true);
    saveNow();
    SendMsgAndroidUtil::ClickOpenUIBtn("endChallengeMap", true);
}

void UIManager::clickedContinueChallengeMap() {
    show(challengeMapDefeatPanel, false);
    playPrestigeSound();
    show(prestigeWhiteBg, true);
    isEndingChallengeMap = true;
    SendMsgAndroidUtil::ClickSelectBtn("clickedContinueChallengeMap");
}

void UIManager::reallyEndChallengeMap() {
    GameManager& g = *GameManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    em.destroyAllEnemies();
    bossRushActive = 0;
    resetSkills(*this, g);
    // The timed modes come back only with the next start of the game, as after the tutorial.
    for (UiImage* icon : {bountyImage, tournamentImage, challengeMapImage, epicBossImage}) show(icon, false);
    for (UiImage* icon : {orcHordeImage, bossRushImage}) show(icon, true);
    closeSelection(tm);
    clearChallengeSlots(tm);
    show(mapChallenge, false);
    useMap(g.onMapNum);
    tm.numActiveTowers = tm.returnHeroesToSlots();
    updateWavePanel();
    updateBossRushButton();
    isEndingChallengeMap = false;
    show(prestigeWhiteBg, false);
    em.needNewWave = true;
}

}  // namespace hr
