/*
 * Decides which enemies enter the field and when, and owns the live list that area effects and the
 * end-of-wave check read. Each frame, update creates a whole wave if one is wanted, then feeds two
 * streams, horde orcs and challenge monsters, each with its own timer and cap. All of them pass
 * through spawnEnemy, which clones a template and lists the copy; the caller then sets its shield
 * and kind. A wave is created in one go and spread out only by growing start delays. Kills lower
 * the stream counts from outside, which lets new ones in.
 */
#include "combat/EnemyManager.h"

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SceneLoadManager.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
constexpr float kStreamSpawnInterval = 0.33f;
constexpr int kMaxOrcsInPlay = 25;
constexpr int kMaxChallengeEnemies = 30;

// The list must not be empty. The upper bound of the roll is exclusive, so each index is valid.
Enemy* pickRandom(const std::vector<Enemy*>& list) {
    return list[static_cast<size_t>(Random::range(0, static_cast<int>(list.size())))];
}

// How much each challenge monster's health exceeds the previous one's, by the highest wave.
double challengeHpGrowth(int highestWave) {
    // Tested from the highest band down, so the first match is the right one: wave 800 fails 1000,
    // passes 750 and gives 1.0215.
    if (highestWave >= 2500) return 1.0175;
    if (highestWave >= 2000) return 1.0185;
    if (highestWave >= 1500) return 1.0196;
    if (highestWave >= 1000) return 1.0205;
    if (highestWave >= 750) return 1.0215;
    if (highestWave >= 500) return 1.0225;
    if (highestWave >= 250) return 1.0235;
    return 1.0245;
}
}  // namespace

EnemyManager::EnemyManager() {
    Instance = this;
    enemyPlaced();  // what heroes learnt of another manager's enemies no longer holds
}

EnemyManager::~EnemyManager() {
    // Cleared only while it still points here, so destroying an old manager doesn't unhook a newer
    // one.
    if (Instance == this) Instance = nullptr;
}

const std::vector<Vec3>* EnemyManager::pathOfMap(int mapNum) const {
    switch (mapNum) {
        case 0: return &listDungeonPath;
        case 1: return &listIslandsPath;
        case 2: return &listTemplePath;
        case 3: return &listUndeadPath;
        case 4: return &listDesertPath;
        default: return nullptr;
    }
}

// The copy waits at the parking position until its delay runs out, yet it counts as live from this
// moment, so a wave can't complete while some of it is still waiting.
Enemy* EnemyManager::spawnEnemy(const Enemy& enemyTemplate, float startDelay) {
    GameObject* copy = scene().instantiate(*enemyTemplate.gameObject, Enemy::parkingPosition,
                                           Quaternion::identity(), enemiesParent);
    copy->setActive(true);
    Enemy* enemy = copy->getComponent<Enemy>();
    enemy->waitToMoveTimer = startDelay;
    listCurrEnemies.push_back(enemy);
    enemyPlaced();
    return enemy;
}

void EnemyManager::removeFromPlay(Enemy* enemy) {
    // Keeps the order of the rest and does nothing if the enemy isn't listed. It invalidates
    // iterators, so don't call it from a loop over the list.
    listCurrEnemies.erase(std::remove(listCurrEnemies.begin(), listCurrEnemies.end(), enemy), listCurrEnemies.end());
}

void EnemyManager::destroyAllEnemies() {
    while (!listCurrEnemies.empty()) {
        Enemy* e = listCurrEnemies.back();
        listCurrEnemies.pop_back();
        // Zero health makes any code that still holds the pointer treat the enemy as dead. Nothing
        // here pays a reward or completes the wave.
        e->currHp = 0;
        scene().destroy(e->gameObject);
    }
}

float EnemyManager::getSpawnWaitTime() const {
    const GameManager& g = *GameManager::Instance;
    // A drawn gap of 1 second shrinks to 0.8 from wave 601 and to 0.65 above wave 2500.
    float gap = g.settingsSpeedyWaves ? Random::range(0.15f, 0.75f) : Random::range(0.25f, 2.0f);
    if (g.onWaveNum > 2500)
        gap *= 0.65f;
    else if (g.onWaveNum >= 601)
        gap *= 0.8f;
    return gap;
}

int EnemyManager::getShieldType() const {
    // A chance of zero or less never shields and 100 or more always does. The second roll gives 1,
    // 2 or 3.
    if (Random::range(0, 100) < shieldChance) return Random::range(1, 4);
    return 0;
}

void EnemyManager::spawnNewWave() {
    GameManager& g = *GameManager::Instance;
    // Cleared at once, so that update doesn't start the same wave again next frame.
    needNewWave = false;
    if (TowerManager::Instance) TowerManager::Instance->initEnemyFocusArrow();

    float delay = g.settingsSpeedyWaves ? 0.5f : 3.0f;
    if (const auto* path = pathOfMap(g.onMapNum)) listUsePath = *path;

    const int wave = g.onWaveNum;
    // Ten waves share an enemy set and the four sets rotate: waves 1 to 10 are block 0, and wave
    // 41, in block 4, is back to orcs.
    const int block = (wave - 1) / 10;
    const int place = wave % 10 == 0 ? 10 : wave % 10;
    switch (block % 4) {
        case 0:
            listUseEnemies = listOrcEnemies, listUseMiniBosses = listOrcMiniBosses, listUseBosses = listOrcBosses;
            break;
        case 1:
            listUseEnemies = listToon1Enemies, listUseMiniBosses = listToon1MiniBosses,
            listUseBosses = listToon1Bosses;
            break;
        case 2:
            listUseEnemies = listPirateEnemies, listUseMiniBosses = listPirateMiniBosses,
            listUseBosses = listPirateBosses;
            break;
        default:
            listUseEnemies = listToon2Enemies, listUseMiniBosses = listToon2MiniBosses,
            listUseBosses = listToon2Bosses;
            break;
    }

    // Wave 23 has block 2 and place 3, so 7 + 2 = 9 enemies. Wave 200 would have 14 + 19 = 33 and
    // is cut to 20.
    int count = (wave == 10 ? 10 : place + 4) + block;
    int cap = wave <= 600 ? 20 : (wave <= 2500 ? 25 : 30);
    count = std::min(count, cap);
    // Rises by two points every 50 waves: wave 120 gives 4, less 2 for each auraLvl3. The result
    // may be negative, which getShieldType treats as no shield. The orc horde uses the same value.
    shieldChance = (wave < 2550 ? 2 * (wave / 50) : 100) - 2 * g.auraLvl3;
    if (count < 1) return;

    Enemy* special = nullptr;
    if (place == 3 || place == 8)
        special = chestMimic;
    else if (place == 5)
        special = pickRandom(listUseMiniBosses);
    else if (place == 10)
        special = pickRandom(listUseBosses);

    bool specialSpawned = false;
    for (int i = 0; i < count; ++i) {
        // The special comes on top of the count, just past the middle: with 9 enemies it follows
        // the fifth, making ten in all.
        if (special && !specialSpawned && i > count / 2) {
            specialSpawned = true;
            Enemy* e = spawnEnemy(*special, delay);
            delay += getSpawnWaitTime();
            e->shieldType = getShieldType();
            // The banner appears as the wave is created, while the boss itself is still waiting
            // out its delay. A chest mimic gets none.
            if ((special->isMiniBoss || special->isBoss) && UIManager::Instance->bossRushActive == 0) {
                GameObject* banner = special->isMiniBoss ? UIManager::Instance->miniBossIncomingPanel
                                                         : UIManager::Instance->bossIncomingPanel;
                if (banner) banner->setActive(true);
                if (SoundManager::Instance) SoundManager::Instance->playBoss();
            }
        }
        Enemy* e = spawnEnemy(*pickRandom(listUseEnemies), delay);
        e->isOrcHorde = false;
        delay += getSpawnWaitTime();
        e->shieldType = getShieldType();
    }
}

void EnemyManager::update() {
    if (!SceneLoadManager::Instance || !SceneLoadManager::Instance->gameIsLoaded) return;
    if (!DataManager::Instance || DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;

    // With no active tower the request stays set, and the wave starts once there is one.
    if (needNewWave && TowerManager::Instance->numActiveTowers >= 1) spawnNewWave();

    const float frameTime = scene().deltaTime();
    const UIManager& ui = *UIManager::Instance;
    if (!ui.gameIsPaused && GameManager::Instance->orcHordeActiveTime >= 1) stepOrcHorde(frameTime);
    if (!ui.gameIsPaused && ui.challengeMapReadyToSpawn) stepChallengeMap(frameTime);
}

void EnemyManager::stepOrcHorde(float frameTime) {
    orcSpawnTimer += frameTime;
    // The timer keeps running while the horde is full, so a freed place is filled on the next
    // frame. It restarts from zero, so one frame spawns at most one orc.
    if (orcSpawnTimer < kStreamSpawnInterval || orcsInPlay > kMaxOrcsInPlay - 1) return;
    orcSpawnTimer = 0;
    Enemy* orc = spawnEnemy(*pickRandom(listOrcEnemies), 0.1f);
    orc->isOrcHorde = true;
    ++orcsInPlay;
    orc->shieldType = getShieldType();
}

void EnemyManager::stepChallengeMap(float frameTime) {
    challengeSpawnTimer += frameTime;
    if (challengeSpawnTimer < kStreamSpawnInterval || challengeMapEnemyCount > kMaxChallengeEnemies - 1) return;
    challengeSpawnTimer = 0;
    const GameManager& g = *GameManager::Instance;
    Enemy* monster = spawnEnemy(*pickRandom(challengeListMonsters), 0.1f);
    monster->isChallenge = true;
    // Picks one of three challenge paths, 0 to 2.
    monster->challengePathNum = Random::range(0, 3);
    ++challengeMapEnemyCount;
    // One percent per hundred waves, held at 10 from wave 1100: a highest wave of 550 gives 5, and
    // below 100 there are no shields.
    int chance = g.statHighestWave < 1100 ? g.statHighestWave / 100 : 10;
    monster->shieldType = Random::range(0, 100) < chance ? Random::range(1, 4) : 0;
    // Kept in a field, so the growth compounds from monster to monster: at 1.0245, 10000 becomes
    // 10245.
    challengeEnemyHp = roundHalfEven(challengeEnemyHp * challengeHpGrowth(g.statHighestWave));
    UIManager::Instance->updateWavePanel();
}

}  // namespace hr
