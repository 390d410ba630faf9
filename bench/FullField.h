#pragma once
// The battlefield at the loads the game reaches, for benchmarks: the dungeon with a late wave of
// 31 enemies (some armoured and shielded) and 25 horde orcs kept walking on the first half of the
// path, and as many heroes as asked on the first slots. Health is out of reach so nobody dies and
// nobody gets near the end: every frame looks like the one before.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/MapLayout.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/UIManager.h"

namespace hr::bench {

inline constexpr float kFrame = 1.0f / 30.0f;

class FullField {
  public:
    explicit FullField(int heroes) {
        Random::initState(99);
        Log::setQuietInfo(true);
        buildGameScene(*scene);
        DataManager::Instance->onTutNum = DataManager::tutorialFinished;
        SceneLoadManager::Instance->gameIsLoaded = true;
        GameManager& g = *GameManager::Instance;
        g.statPrestiges = 1;
        g.resGold = 1234567;
        g.onWaveNum = 2550;  // 30 enemies and a boss, some armoured
        g.baseEnemyHp = 1e30;
        EnemyManager& em = *EnemyManager::Instance;
        em.shieldChance = 25;
        em.spawnNewWave();
        for (int i = 0; i < 25; ++i) {
            Enemy* orc =
                em.spawnEnemy(*em.listOrcEnemies[static_cast<size_t>(i) % em.listOrcEnemies.size()], 0);
            orc->isOrcHorde = true;
        }
        em.orcsInPlay = 25;
        placeHeroes(heroes);
        UIManager::Instance->updateResourcePanel();
        UIManager::Instance->updateWavePanel();
        scene->step(kFrame);  // everyone starts
        spreadAlongThePath();
    }

    // One frame of play, the field kept full.
    void step() {
        scene->step(kFrame);
        if (++frames_ % 60 == 0) spreadAlongThePath();
    }

    void openUpgradeMenu() {
        TowerManager& tm = *TowerManager::Instance;
        tm.clickedTowerPlacement(tm.listTowerPlacements[0]);
    }

    int64_t frames() const { return frames_; }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>("GameScene");

  private:
    void placeHeroes(int count) {
        TowerManager& tm = *TowerManager::Instance;
        int slot = 0;
        for (Tower* hero : tm.listTowers) {
            if (slot == count) break;
            if (hero->subClass->isExoticTower) continue;
            hero->isUnlocked = true;
            tm.buildTower(hero, tm.listTowerPlacements[static_cast<size_t>(slot++)]);
        }
        if (tm.upgradeTowerMenu) tm.upgradeTowerMenu->setActive(false);
        tm.activeTower = nullptr;
        tm.updateRangeCircle();
    }

    // Every enemy back on the first half of the path, evenly spread. The places are worked out
    // once: the respread is the fixture's work, not the frame's.
    void spreadAlongThePath() {
        EnemyManager& em = *EnemyManager::Instance;
        const auto& list = em.listCurrEnemies;
        if (spread_.size() != list.size()) spread_ = evenSpread(em.listUsePath, list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Enemy* e = list[i];
            e->waitToMoveTimer = 0;
            e->isInGameArea = true;
            e->onPathNum = spread_[i].waypoint;
            e->placeAt(spread_[i].position);
            e->currHp = e->maxHp = 1e30;
        }
    }

    struct Place {
        int waypoint;
        Vec3 position;
    };
    static std::vector<Place> evenSpread(const std::vector<Vec3>& path, size_t count) {
        std::vector<Place> places;
        const float spacing = pathLength(path) * 0.5f / static_cast<float>(count);
        for (size_t i = 0; i < count; ++i) {
            float want = spacing * (static_cast<float>(i) + 0.5f);
            size_t wp = 1;
            while (wp + 1 < path.size() && want > Vec3::distance(path[wp - 1], path[wp])) {
                want -= Vec3::distance(path[wp - 1], path[wp]);
                ++wp;
            }
            places.push_back({static_cast<int>(wp),
                              Vec3::lerp(path[wp - 1], path[wp], want / Vec3::distance(path[wp - 1], path[wp]))});
        }
        return places;
    }

    std::vector<Place> spread_;
    int64_t frames_ = 0;
};

// HR_BENCH_FRAMES=N runs exactly N iterations, for counting instructions under callgrind.
inline void fixedFrames(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("HR_BENCH_FRAMES")) b->Iterations(std::atoll(n));
}

}  // namespace hr::bench
