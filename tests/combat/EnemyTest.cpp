// Enemies: health and speed by kind, walking, status timers on the path, the end of the path,
// and the focus tap.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Input.h"
#include "platform/Numeric.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Collider.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Checks enemies one frame at a time. A test puts the game in a known state, spawns an enemy, runs
// frames and reads the enemy, the panels or the wave number. Tests that need values fixed at
// creation go through spawnOn; the others place an enemy on a chosen stretch of the path with the
// fixture's enemyAt.
class EnemyTest : public GameFixture {
protected:
    // A copy of `enemyTemplate` spawned on wave `wave` and initialised.
    Enemy& spawnOn(int wave, const Enemy& enemyTemplate, bool orcHorde = false) {
        // The wave number has to be set before the spawn, and the horde flag before the first
        // frame, because the expected health and speed depend on both.
        game().onWaveNum = wave;
        Enemy* e = enemies().spawnEnemy(enemyTemplate, 100.0f);
        e->isOrcHorde = orcHorde;
        frame();
        return *e;
    }
};

TEST_F(EnemyTest, HealthAndSpeedByKindOnTheFirstRunAndAfterAPrestige) {
    // A round base makes each factor readable: the first-run boss gets 1000 x 8 x 0.5 x 1.25 =
    // 5000 health, and the same boss after a prestige gets 10000.
    game().baseEnemyHp = 1000;
    struct Case {
        const char* what;
        int wave, prestiges;
        const Enemy* (*pick)(EnemyManager&);
        bool orc;
        double hp;
        float speed;
    };
    auto boss = [](EnemyManager& m) -> const Enemy* { return m.listOrcBosses[0]; };         // enemyType 1
    auto mini = [](EnemyManager& m) -> const Enemy* { return m.listToon1MiniBosses[1]; };  // enemyType 0
    auto mimic = [](EnemyManager& m) -> const Enemy* { return m.chestMimic; };              // enemyType 0
    auto plain = [](EnemyManager& m) -> const Enemy* { return m.listOrcEnemies[0]; };      // enemyType 0
    const Case cases[] = {
        // boss on wave 10, first run: x8 x0.5, speed 2.25 x 0.75; then its type 1 x1.25, x0.75
        {"first-run boss", 10, 0, boss, false, 1000 * 8 * 0.5 * 1.25, 2.25f * 0.75f * 0.75f},
        {"boss after prestige", 10, 1, boss, false, 1000 * 8 * 1.25, 2.25f * 0.75f},
        {"boss after wave 10", 20, 1, boss, false, 1000 * 15 * 1.25, 2.25f * 0.75f},
        {"mini-boss wave 15", 15, 1, mini, false, 1000 * 8, 2.25f},
        {"chest mimic wave 3", 3, 1, mimic, false, 1000 * 3, 3.5f},
        {"chest mimic wave 8", 8, 1, mimic, false, 1000 * 4, 4.0f},
        {"orc of the horde", 12, 1, plain, true, static_cast<double>(1000 * 0.7f), 3.25f},
        {"first-run wave 2 enemy", 2, 0, plain, false, static_cast<double>(1000 * 0.7f), 2.3f * 0.9f},
    };
    // Enemies of earlier cases stay on the field, so each check uses the reference returned for
    // its own case. The label `c.what` names the failing row.
    for (const auto& c : cases) {
        game().statPrestiges = c.prestiges;
        Enemy& e = spawnOn(c.wave, *c.pick(enemies()), c.orc);
        // Health is a whole number, so the expected product gets the same half-to-even rounding
        // before an exact comparison.
        EXPECT_EQ(e.maxHp, roundHalfEven(c.hp)) << c.what;
        EXPECT_EQ(e.currHp, e.maxHp) << c.what;
        EXPECT_FLOAT_EQ(e.getBaseMoveSpeed(), c.speed) << c.what;
    }
}

TEST_F(EnemyTest, FastFrailEnemyOnSpeedyWaves) {
    game().settingsSpeedyWaves = true;
    // The loop keeps the last template of type 2. The assertion then ends the test before a null
    // template could be dereferenced.
    const Enemy* fast = nullptr;
    for (Enemy* t : enemies().listOrcEnemies)
        if (t->enemyType == 2) fast = t;
    ASSERT_NE(fast, nullptr);
    game().baseEnemyHp = 100;
    Enemy& e = spawnOn(2, *fast);
    // The three factors multiply: 2.3 x 1.25 x 1.75 = 5.03125. The frailty shows in the health, 75
    // out of a base of 100.
    EXPECT_FLOAT_EQ(e.getBaseMoveSpeed(), 2.3f * 1.25f * 1.75f);
    EXPECT_EQ(e.maxHp, 75);
}

TEST_F(EnemyTest, LateWavesBringArmourAndSkills) {
    game().baseEnemyHp = 100;
    // Armour and skills are drawn at random, so the test compares shares of 600 spawns instead of
    // single enemies. For a true share of 0.25 the standard deviation is about 0.018, so a margin
    // of 0.05 leaves nearly three of them. Fewer spawns would need wider margins.
    int heavy = 0, light = 0, skilled = 0, n = 600;
    for (int i = 0; i < n; ++i) {
        Enemy& e = spawnOn(2501, *enemies().listOrcEnemies[0]);
        heavy += e.armorType == 2;
        light += e.armorType == 1;
        skilled += e.skillNum != 0;
        // The enemy is counted first, then destroyed and dropped from the list, so the field
        // doesn't grow and no stale pointer remains for the next frame.
        scene->destroy(e.gameObject);
        enemies().listCurrEnemies.clear();
    }
    EXPECT_NEAR(heavy / double(n), 0.10, 0.04);
    EXPECT_NEAR(light / double(n), 0.25, 0.05);
    EXPECT_NEAR(skilled / double(n), 0.33, 0.05);
}

TEST_F(EnemyTest, SlowsNeverTakeSpeedBelowTheFloor) {
    Enemy& e = enemyAt(1, 100);
    e.applyFrost(0.5f, 10);
    e.applyBleed(0.25f, 0, nullptr, 10);
    e.applyLightning(0.1f, 0, nullptr, 10, 0.5f);
    // Slows of different kinds multiply: frost leaves 0.5, bleed 0.75 and lightning 0.5, together
    // 0.1875 of the base speed.
    EXPECT_NEAR(e.getUseMoveSpeed(), e.getBaseMoveSpeed() * 0.5f * 0.75f * 0.5f, 1e-5f);
    // The stronger frost would leave 0.01 x 0.75 x 0.5 = 0.00375 of the base speed. The floor that
    // takes over is a speed of 0.33, not a share of the base.
    e.applyFrost(0.99f, 10);
    EXPECT_FLOAT_EQ(e.getUseMoveSpeed(), 0.33f);
}

TEST_F(EnemyTest, WalksThePathWaypointByWaypoint) {
    Enemy& e = enemyAt(0, 1e9);
    const auto& path = enemies().listUsePath;
    // The enemy starts at waypoint 0 and walks straight at waypoint 1, so the distance lost in one
    // frame equals its step. The game speed setting scales that step.
    float before = Vec3::distance(e.transform().position(), path[1]);
    frame();
    float step = before - Vec3::distance(e.transform().position(), path[1]);
    EXPECT_NEAR(step, e.getUseMoveSpeed() * game().settings2xSpeed * kFrame, 1e-3f);
    run(8);
    // `onPathNum` is the index of the waypoint being walked to, so a value above 2 means the enemy
    // has turned at more than one waypoint.
    EXPECT_GT(e.onPathNum, 2);
}

TEST_F(EnemyTest, TeleportJumpsToTheNextWaypointButNotOntoTheLast) {
    Enemy& e = enemyAt(2, 1e9);
    e.skillNum = 5;
    // The timer is set almost to zero so that it runs out within the next frame.
    e.setSkillTeleportTimer(0.01f);
    frame();
    // Exact equality also shows that the enemy doesn't walk on in the frame in which it jumps.
    EXPECT_EQ(e.transform().position(), enemies().listUsePath[3]);
    EXPECT_GE(e.getSkillTeleportTimer(), 12.0f - 0.1f);

    const int last = static_cast<int>(enemies().listUsePath.size()) - 1;
    Enemy& near = enemyAt(last - 1, 1e9);  // walking to the last waypoint
    near.skillNum = 5;
    near.setSkillTeleportTimer(0.01f);
    Vec3 before = near.transform().position();
    frame();
    EXPECT_LT(Vec3::distance(near.transform().position(), before), 0.5f);  // walked, did not jump
    // The timer starts again at 12 even though the jump was refused. The 0.1 allows for time
    // counted off in the same frame.
    EXPECT_GE(near.getSkillTeleportTimer(), 12.0f - 0.1f);
}

TEST_F(EnemyTest, ConfusionWalksBackAndEndsAtTheFirstWaypoint) {
    Enemy& e = enemyAt(0, 1e9);  // heading for waypoint 1
    run(0.2f);
    e.applyConfuse(30);
    EXPECT_EQ(e.onPathNum, 0);  // turned back toward the entrance
    e.onPathNum = 1;            // as when confused on the way to waypoint 2
    // Just beside waypoint 1, so that a single frame is enough to arrive there and end the
    // confusion early, with most of its 30 seconds unused.
    e.placeAt(enemies().listUsePath[1] + Vec3{0.1f, 0, 0});
    frame();
    EXPECT_FALSE(e.isConfused);
    EXPECT_EQ(e.confusedTimer, 0);
    EXPECT_EQ(e.onPathNum, 1);

    e.applyConfuse(2);
    // Turning back lowers the path index, so a second confusion that turned the enemy again would
    // change this remembered value.
    int turned = e.onPathNum;
    e.applyConfuse(4);  // a second confusion only extends the time
    EXPECT_EQ(e.onPathNum, turned);
    EXPECT_EQ(e.confusedTimer, 4);
}

TEST_F(EnemyTest, EndOfPathEscapesOrDefeatsByKind) {
    game().onWaveNum = 20;
    struct Case {
        const char* what;
        Enemy* (*pick)(EnemyManager&);
        bool orc, escapes;
    };
    const Case cases[] = {
        {"ordinary", [](EnemyManager& m) { return m.listOrcEnemies[0]; }, false, false},
        {"mini-boss", [](EnemyManager& m) { return m.listOrcMiniBosses[0]; }, false, false},
        {"boss", [](EnemyManager& m) { return m.listOrcBosses[0]; }, false, false},
        {"chest mimic", [](EnemyManager& m) { return m.chestMimic; }, false, true},
        {"horde orc", [](EnemyManager& m) { return m.listOrcEnemies[0]; }, true, true},
        {"epic boss", [](EnemyManager& m) { return m.listEpicBosses[0]; }, false, true},
        {"bounty boss", [](EnemyManager& m) { return m.listBountyBosses[0]; }, false, true},
    };
    const int last = static_cast<int>(enemies().listUsePath.size()) - 1;
    for (const auto& c : cases) {
        // Panel, enemies and counters are reset for each case, because a defeat leaves the panel
        // open and would make a later escape look like a defeat.
        ui().defeatPanel->setActive(false);
        for (Enemy* e : enemies().listCurrEnemies) scene->destroy(e->gameObject);
        enemies().listCurrEnemies.clear();
        // Arbitrary marker values: an escape must leave the stored epic boss health alone, while a
        // defeat must clear the bounty flag set here.
        game().epicBossHp = 777;
        game().bountyCurrHp = 888;
        game().bountyIsSpawned = true;
        int orcs = enemies().orcsInPlay = 3;
        // A second enemy keeps the field occupied. Without it an escape would empty the field and
        // complete the wave.
        Enemy& bystander = enemyAt(0, 1e9);
        Enemy& e = enemyAt(*c.pick(enemies()), last, 1e9);
        e.isOrcHorde = c.orc;
        // One past the last index puts the enemy at the end of the path, which the next frame
        // handles.
        e.onPathNum = last + 1;
        frame();
        // The search compares addresses only, so it never reads an enemy that may already have
        // been removed.
        bool gone = std::find(enemies().listCurrEnemies.begin(), enemies().listCurrEnemies.end(), &e) ==
                    enemies().listCurrEnemies.end();
        EXPECT_EQ(gone, c.escapes) << c.what;
        EXPECT_EQ(ui().defeatPanel->activeSelf(), !c.escapes) << c.what;
        EXPECT_EQ(enemies().orcsInPlay, orcs) << c.what;  // an escaped orc keeps its place
        if (c.escapes) {
            EXPECT_EQ(game().epicBossHp, 777) << c.what;  // the boss keeps its damage for next time
        } else {
            EXPECT_FALSE(game().bountyIsSpawned) << c.what;
        }
        (void)bystander;
    }
}

TEST_F(EnemyTest, TheLastEnemyEscapingCompletesTheWave) {
    game().onWaveNum = 12;
    const int last = static_cast<int>(enemies().listUsePath.size()) - 1;
    Enemy& mimic = enemyAt(*enemies().chestMimic, last, 100);
    // The mimic is the only enemy, so its escape empties the field. The wave moves from 12 to 13
    // without a kill.
    mimic.onPathNum = last + 1;
    frame();
    EXPECT_EQ(game().onWaveNum, 13);
    EXPECT_FALSE(ui().defeatPanel->activeSelf());
}

TEST_F(EnemyTest, ANewPlayersDefeatShowsTheRestartPanel) {
    game().statPrestiges = 0;
    game().onWaveNum = 7;
    const int last = static_cast<int>(enemies().listUsePath.size()) - 1;
    Enemy& e = enemyAt(last, 100);
    e.onPathNum = last + 1;
    frame();
    // With no prestige yet, a defeat on wave 7 opens this panel in place of the usual one, so both
    // are checked.
    EXPECT_TRUE(ui().defeatNewPlayerPanel->activeSelf());
    EXPECT_FALSE(ui().defeatPanel->activeSelf());
    EXPECT_EQ(ui().defeatNewPlayerWaveText, "7");
}

TEST_F(EnemyTest, TapSetsTheFocusUnlessThePointerIsOverTheScreen) {
    Enemy& e = enemyAt(3, 1e9);
    Camera& camera = *Camera::main;
    // Projecting the enemy's own position gives the screen point whose ray meets its collider.
    Vec3 screen = camera.worldToScreenPoint(e.transform().position());
    Input::setPointerOverUiTest([](Vec2) { return true; });
    Physics::dispatchTap(*scene, camera, {screen.x, screen.y});
    EXPECT_FALSE(towers().focusEnemy);
    // Removing the override lets the identical tap through, which proves that only the pointer
    // test stopped the first one.
    Input::setPointerOverUiTest(nullptr);
    Physics::dispatchTap(*scene, camera, {screen.x, screen.y});
    EXPECT_EQ(towers().focusEnemy.get(), &e);
    EXPECT_TRUE(ui().enemyFocusArrow->activeSelf());
    // A new wave clears the focus.
    enemies().spawnNewWave();
    EXPECT_FALSE(towers().focusEnemy);
    EXPECT_FALSE(ui().enemyFocusArrow->activeSelf());
}

}  // namespace
}  // namespace hr
