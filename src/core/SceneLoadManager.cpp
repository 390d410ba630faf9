#include "core/SceneLoadManager.h"

#include <algorithm>
#include <array>

#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/Gold.h"
#include "core/Tower.h"
#include "platform/Show.h"
#include "platform/Numeric.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "ui/MusicManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr double kNewWaveHp = 10.0;
constexpr double kEpicBossHpPerBaseHp = 35.0;
constexpr int kHardModeWave = 600;
constexpr int kChallengeModeWave = 2500;
constexpr int kSpeedyWavesFromWave = 250;
constexpr int kPackOffersFromWave = 15;
constexpr int kReachWaveMission = 3;
constexpr int kPlayedForCompactOffer = 86400;


// What the load and its repairs work on.
struct Loaded {
    DataManager& data;
    GameManager& game;
    UIManager& ui;
    TowerManager& towers;
};

// The first hard mission slot (7, 8, 9) asking for a wave starts again: no progress, the next
// tenth wave above the highest as its target.
void resetHardWaveMission(GameManager& g) {
    const std::array<std::array<int*, 3>, 3> hardSlots{{{&g.m7Num, &g.m7CurrVal, &g.m7NeedVal},
                                                        {&g.m8Num, &g.m8CurrVal, &g.m8NeedVal},
                                                        {&g.m9Num, &g.m9CurrVal, &g.m9NeedVal}}};
    for (const auto& [kind, progress, target] : hardSlots)
        if (*kind == kReachWaveMission) {
            *progress = 0;
            *target = g.statHighestWave - g.statHighestWave % 10 + 10;
            return;
        }
}

void backToWaveOne(GameManager& g) {
    g.onWaveNum = 1;
    g.baseEnemyHp = kNewWaveHp;
}

std::string datePartOf(DateTime time) {
    return formatDateTime(time.date());
}

// Hero levels restart at 1 and the gold paid for them comes back; the run restarts.
void repairHeroLevels(Loaded& l) {
    GameManager& g = l.game;
    for (Tower* hero : l.towers.listTowers) {
        const int level = hero->level;
        if (level >= 2) {
            // 10 + 15 + ... + 5 × level: the price of every level bought.
            const int32_t triangle = wrapMul(level, wrapAdd(level, 1)) / 2;
            g.resGold = wrapAdd(g.resGold, wrapMul(5, wrapSub(triangle, 1)));
        }
        hero->level = 1;
        hero->levelCost = 5;
        hero->baseDps = 8.0;
        hero->nextLevelMilestone = 25;
        hero->milestonesBonus = 1.0f;
    }
    backToWaveOne(g);
    g.heroColl8 = 0;
    g.statHighestWave = 1;
    g.leadHighestWave = 1;
    l.ui.updateWavePanel();
    l.ui.updateResourcePanel();
}

void repairHardMission(Loaded& l) {
    resetHardWaveMission(l.game);
}

void repairHalveHighestWave(Loaded& l) {
    GameManager& g = l.game;
    backToWaveOne(g);
    g.statHighestWave /= 2;
    g.leadHighestWave = g.statHighestWave;
}

void repairProgressStatistics(Loaded& l) {
    GameManager& g = l.game;
    g.statHeroTiers = 0;
    for (const Tower* hero : l.towers.listTowers)
        if (hero->isUnlocked) g.statHeroTiers += hero->tierLevel - 1;
    g.statHeroCollections = g.heroColl1 + g.heroColl2 + g.heroColl3 + g.heroColl4 + g.heroColl5 +
                            g.heroColl6 + g.heroColl7 + g.heroColl8;
}

// No server time has come yet, so the challenge map's date becomes the earliest day: it is open.
void repairOrbsAndAuras(Loaded& l) {
    GameManager& g = l.game;
    g.resOrbs = 0;
    for (int* aura : {&g.auraLvl1, &g.auraLvl2, &g.auraLvl3, &g.auraLvl4, &g.auraLvl5, &g.auraLvl6,
                      &g.auraLvl7, &g.auraLvl8, &g.auraLvl9, &g.auraLvl10})
        *aura = 0;
    g.challengeMapNextDate = datePartOf(g.currTime);
    g.challengeMapKillRecord = 0;
}

void repairChallengeMapDate(Loaded& l) {
    l.game.challengeMapNextDate = datePartOf(l.game.currTime);
}

void repairThirdHighestWave(Loaded& l) {
    GameManager& g = l.game;
    backToWaveOne(g);
    l.ui.updateWavePanel();
    g.statHighestWave /= 3;
    g.leadHighestWave = g.statHighestWave;
    resetHardWaveMission(g);
    g.epicBossHp = kEpicBossHpPerBaseHp * g.baseHpAtHighestWave;
}

// Aura 11 is refunded in orbs: 500 for its first level, 1000 for its second, and so on.
void repairAura11(Loaded& l) {
    GameManager& g = l.game;
    const int32_t levels = wrapMul(g.auraLvl11, wrapAdd(g.auraLvl11, 1)) / 2;
    g.resOrbs = wrapAdd(g.resOrbs, wrapMul(500, levels));
    g.auraLvl11 = 0;
}

struct VersionRepair {
    int GameManager::*flag;
    void (*repair)(Loaded&);
};

// In the order they run; each runs once per record, its flag set before it runs.
constexpr std::array<VersionRepair, 8> kVersionRepairs{{
    {&GameManager::hasV2, repairHeroLevels},
    {&GameManager::hasV3, repairHardMission},
    {&GameManager::hasV4, repairHalveHighestWave},
    {&GameManager::hasV5, repairProgressStatistics},
    {&GameManager::hasV6, repairOrbsAndAuras},
    {&GameManager::hasV7, repairChallengeMapDate},
    {&GameManager::hasV8, repairThirdHighestWave},
    {&GameManager::hasV9, repairAura11},
}};

// Only a finished tutorial's record can be old enough to need repairs; any other record is new
// and takes every version as done.
void runVersionRepairs(Loaded& l) {
    for (const VersionRepair& r : kVersionRepairs) {
        int& flag = l.game.*r.flag;
        if (l.data.onTutNum != DataManager::tutorialFinished) {
            flag = 1;
        } else if (flag == 0) {
            flag = 1;
            r.repair(l);
        }
    }
}

void offerHeroPacks(Loaded& l) {
    const GameManager& g = l.game;
    if (g.statHighestWave < kPackOffersFromWave) return;
    if (!g.iapStarterPack && g.statTimePlayed <= 10799) show(l.ui.packStarterButton, true);
    if (!g.iapProPack && g.statTimePlayed <= 28799) show(l.ui.packProButton, true);
    if (!g.iapEpicPack && g.statTimePlayed <= 86399) show(l.ui.packEpicButton, true);
}

void offerCompactShop(Loaded& l) {
    const GameManager& g = l.game;
    if (g.statTimePlayed <= kPlayedForCompactOffer) return;
    const bool adOffers = !g.iapSkipAds && !g.iap2xAdRewards;
    const bool slayerOffers = !g.iap2xHeroDamage && !g.iap2xGoldDrop;
    const bool progressOffers = !g.iap2xGameSpeed && !g.iap2xRarerHeroes;
    if (adOffers || slayerOffers || progressOffers) show(l.ui.iapAdButton, true);
}

// A temporary double speed of four minutes or less does not survive a restart.
void settleGameSpeed(GameManager& g) {
    if (g.iap2xGameSpeed) return;
    if (g.iap2xSpeedTemp < 241) {
        g.iap2xSpeedTemp = 0;
        g.settings2xSpeed = GameManager::normalGameSpeed;
    } else {
        g.settings2xSpeed = 2.0f;
    }
}

void unlockPackHero(bool packOwned, Tower* hero, GameManager& g) {
    if (!packOwned || !hero || hero->isUnlocked) return;
    hero->isUnlocked = true;
    hero->tierLevel = 1;
    g.statHeroesUnlocked += 1;
}

}  // namespace

void SceneLoadManager::start() {
    if (!gameIsLoaded) loadData();
}

void SceneLoadManager::loadData() {
    Loaded l{*DataManager::Instance, *GameManager::Instance, *UIManager::Instance, *TowerManager::Instance};
    GameManager& g = l.game;
    UIManager& ui = l.ui;

    g.loadData(l.data.GameManagerData);
    if (g.settingsMusic && MusicManager::Instance) MusicManager::Instance->playMusic();
    g.checkTimes();  // its answer comes later; until then the clock reads the earliest day
    if (g.epicBossHp < 0) g.epicBossHp = g.calcEpicBossMaxHp();
    // The map, its slots and the camera; a map number that names no map leaves the first map.
    useMap(g.onMapNum);

    const int heroes = std::min(DataManager::heroSlots, static_cast<int>(l.towers.listTowers.size()));
    for (int i = 0; i < heroes; ++i)
        l.towers.listTowers[static_cast<size_t>(i)]->loadData(l.data.towerData(i));

    ui.updateWavePanel();
    ui.updateResourcePanel();
    ui.updateSkillPanel();
    ui.updateBossRushButton();
    ui.checkForNewArtifact();
    g.onVersionNum = 1;
    offerHeroPacks(l);
    offerCompactShop(l);
    settleGameSpeed(g);
    g.movedTower = false;
    if (g.baseHpAtHighestWave == 0) {
        g.baseHpAtHighestWave = g.calcNewEnemyHp(kNewWaveHp, 1, g.statHighestWave);
        g.epicBossHp = kEpicBossHpPerBaseHp * g.baseHpAtHighestWave;
    }
    runVersionRepairs(l);
    unlockPackHero(g.iapProPack, l.towers.necromancer, g);
    unlockPackHero(g.iapEpicPack, l.towers.godOfWar, g);
    // Speeds of older versions.
    if (g.settings2xSpeed == 1.0f) g.settings2xSpeed = GameManager::normalGameSpeed;
    if (g.settings2xSpeed == 1.9f) g.settings2xSpeed = 2.0f;
    if (g.baseEnemyHp < 0) {
        backToWaveOne(g);
        ui.updateWavePanel();
    }
    if (g.statHighestWave < kSpeedyWavesFromWave) g.settingsSpeedyWaves = false;
    if (g.onWaveNum > kHardModeWave && !g.hasShowedHardPanel) {
        show(ui.hardModePanel, true);
        g.hasShowedHardPanel = true;
    }
    if (g.onWaveNum > kChallengeModeWave && !g.hasShowedChalPanel) {
        show(ui.chalModePanel, true);
        g.hasShowedChalPanel = true;
    }
    g.checkMissionCompletion();
    if (l.data.onTutNum < DataManager::tutorialFinished)
        for (UiImage* modeIcon : {ui.bountyImage, ui.tournamentImage, ui.challengeMapImage, ui.epicBossImage,
                                  ui.orcHordeImage, ui.bossRushImage})
            show(modeIcon, false);
    if (repairGold(g.resGold) != g.resGold) {
        g.resGold = repairGold(g.resGold);
        ui.updateResourcePanel();
    }
    if (g.bountyCurrHp < 0) g.getNewBounty();

    show(ui.eulaPanel, !g.hasAcceptedEULA);
    show(ui.loadingScreen, false);
    gameIsLoaded = true;
    EnemyManager::Instance->needNewWave = true;
    if (l.data.onTutNum == 0) {
        l.data.onTutNum = 1;
        ui.doTutorial();
    }
}

}  // namespace hr
