// One frame of the battlefield at the loads the game reaches: a full wave and a full orc horde
// walking, then the same with twenty heroes firing. Reported as nanoseconds per frame and as
// simulated seconds per wall-clock second at 30 frames per simulated second.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Random.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Battlefield {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("GameScene");

    explicit Battlefield(int heroes) {
        Random::initState(99);
        buildGameScene(*scene);
        DataManager::Instance->onTutNum = 99;
        SceneLoadManager::Instance->gameIsLoaded = true;
        GameManager& g = *GameManager::Instance;
        g.statPrestiges = 1;
        g.onWaveNum = 2550;  // 30 enemies and a boss
        g.baseEnemyHp = 1e30;
        EnemyManager& em = *EnemyManager::Instance;
        em.spawnNewWave();
        for (int i = 0; i < 25; ++i) {
            Enemy* orc = em.spawnEnemy(*em.listOrcEnemies[static_cast<size_t>(i) % em.listOrcEnemies.size()], 0);
            orc->isOrcHorde = true;
        }
        em.orcsInPlay = 25;
        placeHeroes(heroes);
        Camera::main->enabled = false;  // as in a headless run: nothing is drawn
        scene->step(kFrame);  // everyone initialises
        spreadAlongThePath();
    }

    void placeHeroes(int count) {
        TowerManager& tm = *TowerManager::Instance;
        int slot = 0;
        for (Tower* hero : tm.listTowers) {
            if (slot == count) break;
            if (hero->subClass->isExoticTower) continue;
            hero->isUnlocked = true;
            tm.buildTower(hero, tm.listTowerPlacements[static_cast<size_t>(slot++)]);
        }
    }

    // Puts every enemy back on the path, evenly spread, so the field stays full and nobody
    // reaches the end.
    void spreadAlongThePath() {
        EnemyManager& em = *EnemyManager::Instance;
        const auto& path = em.listUsePath;
        const size_t n = em.listCurrEnemies.size();
        for (size_t i = 0; i < n; ++i) {
            Enemy* e = em.listCurrEnemies[i];
            size_t wp = 1 + i * (path.size() / 2) / n;  // the first half: nobody gets near the end
            e->waitToMoveTimer = 0;
            e->isInGameArea = true;
            e->onPathNum = static_cast<int>(wp);
            e->transform().setPosition(path[wp - 1]);
            e->currHp = e->maxHp = 1e30;
        }
    }

    void run(benchmark::State& state) {
        int64_t frames = 0;
        for (auto _ : state) {
            scene->step(kFrame);
            if (++frames % 60 == 0) spreadAlongThePath();
        }
        state.counters["sim_seconds_per_second"] =
            benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
        state.counters["enemies"] = static_cast<double>(EnemyManager::Instance->listCurrEnemies.size());
        if (UIManager::Instance->defeatPanel->activeSelf()) state.SkipWithError("an enemy reached the end of the path");
    }
};

void BM_FrameWaveAndHordeWalking(benchmark::State& state) {
    Battlefield field(0);
    field.run(state);
}
// HR_BENCH_FRAMES=N runs exactly N frames, for counting instructions under callgrind.
void fixedFrames(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("HR_BENCH_FRAMES")) b->Iterations(std::atoll(n));
}

BENCHMARK(BM_FrameWaveAndHordeWalking)->Apply(fixedFrames);

void BM_FrameFullLoad(benchmark::State& state) {
    Battlefield field(20);
    field.run(state);
}
BENCHMARK(BM_FrameFullLoad)->Apply(fixedFrames);

}  // namespace
}  // namespace hr
