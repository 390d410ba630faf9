#pragma once
// The authored enemies (content/enemies.json): four rosters that rotate every ten waves, the
// chest mimic, the epic and bounty bosses, and the challenge monsters.

#include <array>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace hr {

struct EnemyLook {
    std::string name;
    int enemyType = 0;  // 0 plain, 1 slow and sturdy, 2 fast and frail
    Color color;
    float size = 1.0f;
};

struct EnemyRoster {
    std::string name;  // orc, toon1, pirate, toon2
    std::vector<EnemyLook> enemies, miniBosses, bosses;
};

struct EnemyRosters {
    std::array<EnemyRoster, 4> rosters;  // index = (wave - 1) / 10 mod 4
    EnemyLook chestMimic;
    std::vector<EnemyLook> epicBosses;    // six, index = epicBossNum
    std::vector<EnemyLook> bountyBosses;  // four, index = bountyEnemy
    std::vector<EnemyLook> challengeMonsters;

    static EnemyRosters load();
    static const EnemyRosters& shared();
};

}  // namespace hr
