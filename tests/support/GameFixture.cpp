/*
 * Builds a fresh game scene for each test and drives it frame by frame. Helpers place heroes and
 * enemies directly in the state a test needs, so it need not play up to that point.
 */
#include "support/GameFixture.h"

#include "core/GameScene.h"
#include "core/SceneLoadManager.h"
#include "platform/Input.h"
#include "platform/Random.h"

namespace hr {

void GameFixture::SetUp() {
    // Seeded before the scene is built, so random draws during building repeat from run to run as
    // well.
    Random::initState(12345);
    scene = std::make_unique<Scene>("GameScene");
    buildGameScene(*scene);
    DataManager::Instance->onTutNum = DataManager::tutorialFinished;
    SceneLoadManager::Instance->gameIsLoaded = true;
    game().statPrestiges = 1;  // a seasoned player: no first-run softening unless a test asks for it
}

void GameFixture::TearDown() {
    // The pointer state outlives the scene, so a touch left down would reach the next test.
    Input::setPointer({}, Input::Phase::None);
    scene.reset();
}

void GameFixture::tap(Vec2 point) {
    Input::setPointer(point, Input::Phase::Began);
    frame();
    Input::setPointer(point, Input::Phase::Ended);
    frame();
    Input::setPointer(point, Input::Phase::None);
}

void GameFixture::run(float seconds) {
    // Adding a half rounds to the nearest frame: a quotient of 2.999 gives 3, not 2.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) frame();
}

Tower& GameFixture::hero(int towerID) {
    for (Tower* t : towers().listTowers)
        if (t->subClass->towerID == towerID) {
            t->isUnlocked = true;
            return *t;
        }
    // A reference must be returned, so the test is marked failed and carries on with the first
    // hero.
    ADD_FAILURE() << "no hero " << towerID;
    return *towers().listTowers[0];
}

Tower& GameFixture::place(int towerID, int slotNum) {
    Tower& h = hero(towerID);
    // Slots count from 1, so slot 1 is index 0.
    towers().buildTower(&h, towers().listTowerPlacements[static_cast<size_t>(slotNum - 1)]);
    return h;
}

Enemy& GameFixture::enemyAt(const Enemy& enemyTemplate, int waypoint, double hp) {
    Enemy* e = enemies().spawnEnemy(enemyTemplate, 0.0f);
    frame();  // the enemy initialises itself
    const auto& path = enemies().listUsePath;
    e->placeAt(path[static_cast<size_t>(waypoint)]);
    // Standing on waypoint 2, the enemy gets path number 3. These fields are set after the frame,
    // so its own initialisation cannot overwrite them.
    e->onPathNum = waypoint + 1;
    e->isInGameArea = true;
    e->waitToMoveTimer = 0;
    e->currHp = e->maxHp = hp;
    return *e;
}

Enemy& GameFixture::enemyAtPosition(Vec3 position, double hp) {
    Enemy& e = enemyAt(0, hp);
    e.placeAt(position);
    return e;
}

}  // namespace hr
