#pragma once
// Turns the current wave number into a batch of enemies, keeps the list of every enemy alive,
// and runs the orc-horde and challenge-map streams.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Enemy;
class GameObject;

class EnemyManager : public Component {
public:
    static inline EnemyManager* Instance = nullptr;

    bool needNewWave = false;
    GameObject* enemiesParent = nullptr;
    int shieldChance = 0;
    std::vector<Enemy*> listCurrEnemies;  // the only registry of live enemies
    std::vector<Vec3> listUsePath;
    std::vector<Vec3> listDungeonPath, listIslandsPath, listTemplePath, listUndeadPath, listDesertPath;
    std::vector<Vec3> listChallengePath1, listChallengePath2, listChallengePath3;
    std::vector<Enemy*> listUseEnemies, listUseMiniBosses, listUseBosses;
    std::vector<Enemy*> listOrcEnemies, listOrcMiniBosses, listOrcBosses;
    std::vector<Enemy*> listToon1Enemies, listToon1MiniBosses, listToon1Bosses;
    std::vector<Enemy*> listPirateEnemies, listPirateMiniBosses, listPirateBosses;
    std::vector<Enemy*> listToon2Enemies, listToon2MiniBosses, listToon2Bosses;
    std::vector<Enemy*> listEpicBosses, listBountyBosses;
    Enemy* chestMimic = nullptr;
    int orcsInPlay = 0;
    int challengeMapEnemyCount = 0;
    std::vector<Enemy*> challengeListMonsters;
    int challengeKills = 0;
    double challengeEnemyHp = 0;

    EnemyManager();
    ~EnemyManager() override;

    void update() override;

    void spawnNewWave();
    float getSpawnWaitTime() const;
    int getShieldType() const;

    // A new copy of `enemyTemplate` at the parking position, waiting `startDelay` game seconds,
    // added to the live list.
    Enemy* spawnEnemy(const Enemy& enemyTemplate, float startDelay);
    // Takes `enemy` off the live list (it died or left the field).
    void removeFromPlay(Enemy* enemy);
    // Takes every live enemy off the field at once, the last spawned first, and destroys it.
    void destroyAllEnemies();
    // The path list of map `mapNum` (0 dungeon ... 4 desert), or null for any other number.
    const std::vector<Vec3>* pathOfMap(int mapNum) const;

    // ---- How far enemies can have come, for heroes that found nobody in reach (Tower) ----
    // An enemy moves in two ways: its walk, one step a frame of at most the frame's game time
    // times its walking speed, and jumps (a spawn, the start of its walk, a teleport, a placement
    // from outside). Every jump starts a new placement era; the walk is bounded by the fastest
    // walking speed any enemy has had since this manager began.
    static uint64_t placementEra() { return placementEra_; }
    static void enemyPlaced() { ++placementEra_; }
    float fastestWalk() const { return fastestWalk_; }
    void enemyWalksAt(float speed) { fastestWalk_ = std::max(fastestWalk_, std::fabs(speed)); }

private:
    void stepOrcHorde(float frameTime);
    void stepChallengeMap(float frameTime);

    float orcSpawnTimer = 0;
    float challengeSpawnTimer = 0;
    float fastestWalk_ = 0;
    static inline uint64_t placementEra_ = 0;
};

}  // namespace hr
