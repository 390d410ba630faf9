#pragma once
// A whole game scene built from the real content with a fixed seed, the tutorial finished and
// the scene loaded, for tests that play the game the way a player does.

#include <gtest/gtest.h>

#include <memory>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/UIManager.h"

namespace hr {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GameManager& game() { return *GameManager::Instance; }
    EnemyManager& enemies() { return *EnemyManager::Instance; }
    TowerManager& towers() { return *TowerManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }

    // Runs whole frames of 1/30 s for `seconds` of real time.
    void run(float seconds);
    void frame() { scene->step(kFrame); }
    // A press and a release at the screen point `point`, a frame each, as a finger taps.
    void tap(Vec2 point);

    // The hero with `towerID`, unlocked.
    Tower& hero(int towerID);
    // Puts the hero with `towerID` on slot `slotNum` (1-based) of the current map.
    Tower& place(int towerID, int slotNum);

    // An enemy copied from `enemyTemplate`, started, standing on waypoint `waypoint` of the
    // current path (in the game area), with `hp` health.
    Enemy& enemyAt(const Enemy& enemyTemplate, int waypoint, double hp);
    Enemy& enemyAt(int waypoint, double hp) { return enemyAt(*enemies().listOrcEnemies[0], waypoint, hp); }
    // An enemy standing exactly at `position` (near the path's first waypoint if none is given).
    Enemy& enemyAtPosition(Vec3 position, double hp);

    static constexpr float kFrame = 1.0f / 30.0f;
    std::unique_ptr<Scene> scene;
};

}  // namespace hr
