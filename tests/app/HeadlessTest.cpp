#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include <cstdio>
#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"

namespace hr {
namespace {

TEST(HeadlessDebug, Starts) {
    auto scene = makeHeadlessGame(1);
    for (int i = 0; i < 200; ++i) scene->step(1.0f / 30);
    EXPECT_GE(TowerManager::Instance->numActiveTowers, 1);
    ASSERT_FALSE(EnemyManager::Instance->listCurrEnemies.empty());
    for (int i = 0; i < 400; ++i) scene->step(1.0f / 30);
    auto* e = EnemyManager::Instance->listCurrEnemies.front();
    printf("enemy inArea %d pos %f %f wait %f hp %f path %d started? kills %d\n", e->isInGameArea, e->transform().position().x,
           e->transform().position().z, e->waitToMoveTimer, e->currHp, e->onPathNum, GameManager::Instance->statEnemiesKilled);
}

}  // namespace
}  // namespace hr
