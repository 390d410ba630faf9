#pragma once
// A player in the middle of the game, for the save tests: resources, progress and 51 heroes at
// varied levels, so that the save text has the size and shape of a real one.

#include <cmath>
#include <string>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"

namespace hr {

inline void fillMidGame(GameManager& g) {
    g.playerName = "Hero of the Road";
    g.resGold = 1234567;
    g.resGems = 35;
    g.resBps = 2000;
    g.resOrbs = 140;
    g.onMapNum = 2;
    g.onWaveNum = 487;
    g.statHighestWave = 512;
    g.statTimePlayed = 98765;
    g.statMoneySpent = 12;
    g.statEnemiesKilled = 456789;
    g.baseEnemyHp = 1.0e12 / 3.0;
    g.baseHpAtHighestWave = 7.5e12 / 7.0;
    g.settings2xSpeed = 2.0f;
    g.skillCooldown3 = 17.25f;
    g.auraLvl4 = 12;
    g.artLvl2 = 7;
    g.cardAllDmg3 = 4;
    g.lastPlayTime = "2024-05-12 18:30:00";
    g.dailyPlayNextTime = "2024-05-13 00:00:00";
    g.hasV2 = g.hasV3 = g.hasV4 = g.hasV5 = g.hasV6 = g.hasV7 = g.hasV8 = g.hasV9 = 1;
}

inline void fillMidGame(Tower& t, int index) {
    t.isUnlocked = index % 3 != 0;
    t.onPlaceNum = index < 8 ? index + 1 : 0;
    t.level = 40 + index * 7;
    t.levelCost = static_cast<int>(5.0 * std::pow(1.075, t.level));
    t.baseDps = 8.0 * std::pow(1.07, t.level) / 3.0;
    t.tierLevel = 1 + index % 5;
    t.currTierAmt = 13 * index;
    t.nextTierAmt = 25 * (index + 1);
    t.nextLevelMilestone = (t.level / 25 + 1) * 25;
    t.milestonesBonus = 1.0f + 0.15f * static_cast<float>(index % 9);
    t.statKills = 1000 * index + 17;
}

// The save record's JSON for that player (GameManager::Instance is left as it was).
inline std::string saveRecordJsonForTests() {
    GameManager* instance = GameManager::Instance;
    DataManager record;
    record.onTutNum = 99;
    {
        GameManager game;
        fillMidGame(game);
        record.GameManagerData = game.saveData();
    }
    GameManager::Instance = instance;
    for (int i = 0; i < DataManager::heroSlots; ++i) {
        Tower hero;
        fillMidGame(hero, i);
        record.towerData(i) = hero.saveData();
    }
    return record.recordJson();
}

}  // namespace hr
