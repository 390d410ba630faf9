// One frame of the real game scene at full load, drawn at 1280 x 720 by SDL's software renderer
// on one core: the dungeon with its path and slots, 20 heroes firing, a late wave of 31 enemies
// and 25 horde orcs walking with their health bars, armour, shields and status markers,
// projectiles, damage numbers, coins, the HUD, and (in the second run) the upgrade menu over
// the field. Only the drawing is timed; the frame of play before it is not. Goal: under 8 ms.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/sdl/hr_bench_sdl_render
//   HR_BENCH_PNG=frame.png ... also saves the last frame drawn
//   HR_BENCH_FRAMES=N ... draws exactly N frames, for counting instructions under callgrind

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextTextures.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class FullField {
  public:
    FullField() {
        Random::initState(99);
        buildGameScene(*scene);
        DataManager::Instance->onTutNum = 99;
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
        placeHeroes(20);
        UIManager::Instance->updateResourcePanel();
        UIManager::Instance->updateWavePanel();
        scene->step(kFrame);  // everyone starts
        spreadAlongThePath();
        // A couple of seconds of play: shots in the air, numbers floating, effects on.
        for (int i = 0; i < 60; ++i) step();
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
        tm.upgradeTowerMenu->setActive(false);
        tm.activeTower = nullptr;
        tm.updateRangeCircle();
    }

    // Every enemy back on the first half of the path, evenly spread, so that the field stays
    // full and nobody reaches the end.
    void spreadAlongThePath() {
        EnemyManager& em = *EnemyManager::Instance;
        const auto& path = em.listUsePath;
        const auto& list = em.listCurrEnemies;
        const float spacing = pathLength(path) * 0.5f / static_cast<float>(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            float want = spacing * (static_cast<float>(i) + 0.5f);
            size_t wp = 1;
            while (wp + 1 < path.size() && want > Vec3::distance(path[wp - 1], path[wp])) {
                want -= Vec3::distance(path[wp - 1], path[wp]);
                ++wp;
            }
            Enemy* e = list[i];
            e->waitToMoveTimer = 0;
            e->isInGameArea = true;
            e->onPathNum = static_cast<int>(wp);
            e->transform().setPosition(
                Vec3::lerp(path[wp - 1], path[wp], want / Vec3::distance(path[wp - 1], path[wp])));
            e->currHp = e->maxHp = 1e30;
        }
    }

    int64_t frames_ = 0;
};

void drawFrames(benchmark::State& state, FullField& field) {
    Fonts fonts(findCjkFont());
    OffscreenTarget target(1280, 720);
    Renderer renderer(target.renderer(), fonts);
    Scene* scenes[] = {field.scene.get()};
    for (auto _ : state) {
        state.PauseTiming();
        field.step();
        state.ResumeTiming();
        renderer.drawFrame(scenes, field.scene->time());
        target.finish();
    }
    int visuals = 0;
    for (const Visual* v : Visual::all()) visuals += v->gameObject && v->isActiveAndEnabled();
    state.counters["visuals"] = visuals;
    state.counters["enemies"] = static_cast<double>(EnemyManager::Instance->listCurrEnemies.size());
    state.counters["texts made"] = static_cast<double>(renderer.texts().texturesMade());
    if (const char* out = std::getenv("HR_BENCH_PNG")) target.savePng(out);
}

void fixedFrames(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("HR_BENCH_FRAMES")) b->Iterations(std::atoll(n));
}

void BM_RenderGameFrameFullLoad(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    FullField field;
    drawFrames(state, field);
}
BENCHMARK(BM_RenderGameFrameFullLoad)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

void BM_RenderGameFrameFullLoadWithUpgradeMenu(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    FullField field;
    field.openUpgradeMenu();
    drawFrames(state, field);
}
BENCHMARK(BM_RenderGameFrameFullLoadWithUpgradeMenu)->Unit(benchmark::kMillisecond)->Apply(fixedFrames);

}  // namespace
}  // namespace hr
