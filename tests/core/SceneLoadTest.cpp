// The game-scene load: a saved record applied to a new game scene before its first frame, the
// repairs of old records, and the offers and speeds that depend on what the record holds.

#include "core/SceneLoadManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "combat/EnemyManager.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "core/GameScene.h"
#include "core/Tower.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/UIManager.h"

namespace hr {
namespace {

// A save manager's record, as text.
struct Record {
    // 99 stands for a finished tutorial, the one step at which old records are repaired.
    int onTutNum = 99;
    std::string game;
    std::array<std::string, DataManager::heroSlots> heroes;
};

using Shape = std::function<void(GameManager&, TowerManager&)>;

// Tests make a record with recordOf and hand it to load. Both build a new scene, so a value can
// pass from one to the other only through the record's texts, as it would between two runs of the
// game. One scene stands at a time, because the managers are reached through static Instance
// pointers.
class SceneLoadTest : public ::testing::Test {
protected:
    void TearDown() override { scene.reset(); }

    // The record a game saves after `shape` changed a new player's game scene (that has been
    // loaded once, so every version is done).
    Record recordOf(const Shape& shape, int onTutNum = 99) {
        // This scene is never stepped, so the load does not run in it and the values set by shape
        // reach the save texts unrepaired.
        build();
        GameManager& g = game();
        // Set before shape runs, so that a shape can still change the flags.
        for (int* flag : {&g.hasV2, &g.hasV3, &g.hasV4, &g.hasV5, &g.hasV6, &g.hasV7, &g.hasV8, &g.hasV9})
            *flag = 1;
        shape(g, towers());
        Record r;
        r.onTutNum = onTutNum;
        r.game = game().saveData();
        for (int i = 0; i < DataManager::heroSlots; ++i)
            r.heroes[static_cast<size_t>(i)] = towers().listTowers[i]->saveData();
        // The record holds copies as text and outlives the scene; g and the heroes do not.
        scene.reset();
        return r;
    }

    // An old record: one written before any of the version flags existed.
    static Record withoutVersionFlags(Record r) {
        // The keys are removed, not set to 0, so the load meets fields that are absent. The
        // ordered variant keeps the remaining fields in their saved order.
        auto json = nlohmann::ordered_json::parse(r.game);
        for (const char* flag : {"hasV2", "hasV3", "hasV4", "hasV5", "hasV6", "hasV7", "hasV8", "hasV9"})
            json.erase(flag);
        r.game = json.dump();
        return r;
    }

    // A new game scene showing map `shownMap`, with `record` in the save manager, through its
    // first frame.
    void load(const Record& record, int shownMap = 0) {
        // The order matters: the record has to be in the save manager before the first step, since
        // that step is where the load happens. Building the scene must not load anything by
        // itself, which the first assertion checks. A failed ASSERT leaves this function but not
        // the test that called it.
        build();
        useMap(shownMap);
        DataManager& data = *DataManager::Instance;
        data.onTutNum = record.onTutNum;
        data.GameManagerData = record.game;
        for (int i = 0; i < DataManager::heroSlots; ++i)
            data.towerData(i) = record.heroes[static_cast<size_t>(i)];
        ASSERT_FALSE(SceneLoadManager::Instance->gameIsLoaded);
        scene->step(1.0f / 30);
        ASSERT_TRUE(SceneLoadManager::Instance->gameIsLoaded);
    }

    // These look up the current Instance at each call. A reference taken from them goes stale at
    // the next recordOf or load, which destroys the scene it points into.
    GameManager& game() { return *GameManager::Instance; }
    TowerManager& towers() { return *TowerManager::Instance; }
    UIManager& ui() { return *UIManager::Instance; }
    Tower& heroAt(int index) { return *towers().listTowers[static_cast<size_t>(index)]; }

    std::unique_ptr<Scene> scene;

private:
    void build() {
        // The old scene goes first; assigning over it would build the new one while the old one
        // still stood, with both using the same Instance pointers.
        scene.reset();
        // The same seed before each build gives each scene the same run of random numbers.
        Random::initState(5);
        scene = std::make_unique<Scene>("GameScene");
        buildGameScene(*scene);
    }
};

TEST_F(SceneLoadTest, TheHeroesStandOnTheirSlotsOfTheSavedMapWithTheCameraAtItsHome) {
    struct Case {
        int map;
        // A pointer to member, since the table is written before there is a TowerManager and each
        // load brings a new one; the test applies it to the current manager.
        std::vector<TowerPlacement*> TowerManager::*slots;
        Vec3 camera;
    };
    const Case cases[] = {
        {0, &TowerManager::listPlacementsDungeon, {0, 20, 3}},
        {1, &TowerManager::listPlacementsIslands, {-9, 20, 3}},
        {2, &TowerManager::listPlacementsTemple, {-5, 20, 3}},
        {3, &TowerManager::listPlacementsUndead, {-1, 20, 4}},
        {4, &TowerManager::listPlacementsDesert, {-4, 20, -2}},
    };
    for (const Case& c : cases) {
        const Record record = recordOf([&](GameManager& g, TowerManager& tm) {
            g.onMapNum = c.map;
            g.resGold = 4321;
            // Place numbers count from 1, so place 3 is slots[2] and place 7 is slots[6] in the
            // checks below.
            tm.listTowers[0]->onPlaceNum = 3;
            tm.listTowers[5]->isUnlocked = true;
            tm.listTowers[5]->onPlaceNum = 7;
            tm.listTowers[5]->level = 12;
        });
        // Adding 2 modulo 5 never gives the same map back: map 4 is loaded over map 1. A load that
        // left the shown map alone would therefore fail.
        load(record, (c.map + 2) % 5);  // the scene showed another map before the load

        const std::vector<TowerPlacement*>& slots = towers().*c.slots;
        EXPECT_EQ(towers().listTowerPlacements, slots) << c.map;
        EXPECT_EQ(ui().mainCamera->transform.position(), c.camera) << c.map;
        // The saved map must be switched on and the other four off, including the one shown
        // before.
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(ui().listMaps[static_cast<size_t>(m)]->activeSelf(), m == c.map) << c.map;
        EXPECT_EQ(heroAt(0).transform().position(), slots[2]->transform().position()) << c.map;
        // The link is checked from the slot's side as well: a hero standing in the right position
        // is not enough, the slot must also know its hero.
        EXPECT_EQ(slots[2]->thisTower.get(), &heroAt(0)) << c.map;
        EXPECT_EQ(slots[6]->thisTower.get(), &heroAt(5)) << c.map;
        EXPECT_EQ(heroAt(5).level, 12) << c.map;
        EXPECT_EQ(towers().numActiveTowers, 2) << c.map;
        EXPECT_EQ(game().resGold, 4321) << c.map;
        EXPECT_FALSE(EnemyManager::Instance->listCurrEnemies.empty()) << c.map;  // the first wave is out
    }
}

TEST_F(SceneLoadTest, AFinishedTutorialsRecordWithoutVersionFlagsRunsEveryRepairInOneLoad) {
    // The values are chosen so that each repair leaves its own trace, and so that a repair run in
    // the wrong order gives a different number.
    const Record record = withoutVersionFlags(recordOf([](GameManager& g, TowerManager& tm) {
        g.resGold = 1000;
        g.onWaveNum = 470;
        g.baseEnemyHp = 1.0e9;
        g.statHighestWave = 480;
        g.leadHighestWave = 480;
        g.baseHpAtHighestWave = 5.0e8;
        g.epicBossHp = 1.0;
        g.m7Num = 1;  // the first hard mission asking for a wave is slot 8
        g.m8Num = 3, g.m8CurrVal = 55, g.m8NeedVal = 480;
        g.m9Num = 3, g.m9CurrVal = 66, g.m9NeedVal = 490;
        // These must be gone before the aura refund is paid, or the total below would be 5077 and
        // not 5000.
        g.resOrbs = 77;
        for (int* aura : {&g.auraLvl1, &g.auraLvl5, &g.auraLvl10}) *aura = 3;
        // Each level is refunded at 500 orbs times its number, so four levels bring 5000. Aura 12
        // stays as it is and marks where the reset ends.
        g.auraLvl11 = 4;
        g.auraLvl12 = 2;
        // The value 8 must be cleared before the collections are added up: the sum expected below
        // is 10, not 18.
        g.heroColl1 = 1, g.heroColl2 = 2, g.heroColl7 = 7, g.heroColl8 = 8;
        g.challengeMapNextDate = "2024-05-20 00:00:00";
        g.challengeMapKillRecord = 250;
        // Locks all heroes first, so that the tier count below comes from the two unlocked again
        // here.
        for (Tower* hero : tm.listTowers) hero->isUnlocked = false;
        Tower& a = *tm.listTowers[0];
        a.isUnlocked = true, a.level = 4, a.tierLevel = 3, a.levelCost = 90, a.baseDps = 300,
        a.nextLevelMilestone = 50;
        a.milestonesBonus = 2.5f;
        Tower& b = *tm.listTowers[1];
        b.isUnlocked = true, b.level = 2, b.tierLevel = 5;
        tm.listTowers[2]->level = 1;
    }));
    load(record);
    const GameManager& g = game();

    for (int flag : {g.hasV2, g.hasV3, g.hasV4, g.hasV5, g.hasV6, g.hasV7, g.hasV8, g.hasV9})
        EXPECT_EQ(flag, 1);
    // Levels refunded: 45 for level 4, 10 for level 2, nothing for level 1.
    EXPECT_EQ(g.resGold, 1000 + 45 + 10);
    // Locked heroes are reset too, not just the two in use.
    for (const Tower* hero : towers().listTowers) {
        EXPECT_EQ(hero->level, 1);
        EXPECT_EQ(hero->levelCost, 5);
        EXPECT_EQ(hero->baseDps, 8.0);
        EXPECT_EQ(hero->nextLevelMilestone, 25);
        EXPECT_EQ(hero->milestonesBonus, 1.0f);
    }
    // Highest wave 1 after the level reset, halved to 0, then a third of 0.
    EXPECT_EQ(g.statHighestWave, 0);
    EXPECT_EQ(g.leadHighestWave, 0);
    // Wave 1 with a base health of 10 is the start of a run, so wave 470 and its health are given
    // up together.
    EXPECT_EQ(g.onWaveNum, 1);
    EXPECT_EQ(g.baseEnemyHp, 10.0);
    EXPECT_EQ(g.heroColl8, 0);
    EXPECT_EQ(g.m8CurrVal, 0);
    EXPECT_EQ(g.m8NeedVal, 10);
    EXPECT_EQ(g.m9CurrVal, 66);  // only the first wave mission starts again
    // Counts the tiers above the first: tier 3 adds 2 and tier 5 adds 4.
    EXPECT_EQ(g.statHeroTiers, 2 + 4);
    EXPECT_EQ(g.statHeroCollections, 1 + 2 + 7);
    // Orbs and the first ten auras went; aura 11 came back as 500 x (1 + 2 + 3 + 4) orbs.
    EXPECT_EQ(g.resOrbs, 5000);
    EXPECT_EQ(g.auraLvl1, 0);
    EXPECT_EQ(g.auraLvl10, 0);
    EXPECT_EQ(g.auraLvl11, 0);
    EXPECT_EQ(g.auraLvl12, 2);
    // No server time yet: the earliest day, so the challenge map is open.
    EXPECT_EQ(g.challengeMapNextDate, "0001-01-01 00:00:00");
    EXPECT_EQ(g.challengeMapKillRecord, 0);
    // Full boss health is 35 times the base health of the highest wave. That base keeps its saved
    // 5.0e8 although the wave number itself has dropped to 0, and the saved boss health of 1 is
    // replaced.
    EXPECT_EQ(g.epicBossHp, 35 * 5.0e8);
    // Speedy waves need a highest wave of 250, and the repairs have left it at 0.
    EXPECT_FALSE(g.settingsSpeedyWaves);
}

TEST_F(SceneLoadTest, AnyOtherTutorialStepSkipsTheRepairsAndMarksEveryVersionDone) {
    // The first step, one in the middle and the last before 99, to show that nothing short of a
    // finished tutorial starts the repairs.
    for (int step : {1, 5, 98}) {
        const Record record = withoutVersionFlags(recordOf(
            [](GameManager& g, TowerManager& tm) {
                // Values the repairs would visibly change: in the test above 480 became 0, 77 orbs
                // were dropped and level 4 went back to 1.
                g.statHighestWave = 480;
                g.resOrbs = 77;
                tm.listTowers[0]->level = 4;
            },
            step));
        load(record);
        const GameManager& g = game();
        // With the flags set, the record saved next no longer counts as old, so the repairs do not
        // strike once the tutorial is finished.
        for (int flag : {g.hasV2, g.hasV3, g.hasV4, g.hasV5, g.hasV6, g.hasV7, g.hasV8, g.hasV9})
            EXPECT_EQ(flag, 1) << step;
        EXPECT_EQ(g.statHighestWave, 480) << step;
        EXPECT_EQ(g.resOrbs, 77) << step;
        EXPECT_EQ(heroAt(0).level, 4) << step;
    }
}

TEST_F(SceneLoadTest, ATemporaryDoubleSpeedOfFourMinutesOrLessEndsWithTheRestart) {
    struct Case {
        int speedTemp;
        bool ownsDoubleSpeed;
        float savedSpeed;
        int speedTempAfter;
        float speedAfter;
    };
    // 240 is the last value that is dropped, and the speed falls back to 1.15 with it. 241 is kept
    // and raises a saved 1.15 to 2. A player who owns double speed keeps both the speed and the
    // remaining 30.
    const Case cases[] = {
        {240, false, 2.0f, 0, 1.15f},
        {241, false, 1.15f, 241, 2.0f},
        {30, true, 2.0f, 30, 2.0f},
        {0, false, 1.0f, 0, 1.15f},  // the normal speed of older versions
    };
    for (const Case& c : cases) {
        load(recordOf([&](GameManager& g, TowerManager&) {
            g.iap2xSpeedTemp = c.speedTemp;
            g.iap2xGameSpeed = c.ownsDoubleSpeed;
            g.settings2xSpeed = c.savedSpeed;
        }));
        EXPECT_EQ(game().iap2xSpeedTemp, c.speedTempAfter) << c.speedTemp;
        // An exact comparison of floats, so the load has to store these very constants and not a
        // computed value close to them.
        EXPECT_EQ(game().settings2xSpeed, c.speedAfter) << c.speedTemp;
    }
}

TEST_F(SceneLoadTest, HeroPacksAreOfferedFromWave15WhileTheirWindowsAreOpen) {
    struct Case {
        int highestWave;
        int timePlayed;
        bool ownsProPack;
        bool starter, pro, epic;
    };
    // The first two rows are the edge of the starter window: open at 10799, closed at 10800. Wave
    // 14 gets no offer however early it is. At 28800 the pro window has closed too while the epic
    // pack is still offered, and owning the pro pack hides that offer alone.
    const Case cases[] = {
        {15, 10800, false, false, true, true}, {15, 10799, false, true, true, true},
        {14, 100, false, false, false, false}, {400, 28800, false, false, false, true},
        {400, 100, true, true, false, true},
    };
    for (const Case& c : cases) {
        load(recordOf([&](GameManager& g, TowerManager&) {
            g.statHighestWave = c.highestWave;
            g.statTimePlayed = c.timePlayed;
            g.iapProPack = c.ownsProPack;
        }));
        EXPECT_EQ(ui().packStarterButton->activeSelf(), c.starter) << c.highestWave << " " << c.timePlayed;
        EXPECT_EQ(ui().packProButton->activeSelf(), c.pro) << c.highestWave << " " << c.timePlayed;
        EXPECT_EQ(ui().packEpicButton->activeSelf(), c.epic) << c.highestWave << " " << c.timePlayed;
    }
}

TEST_F(SceneLoadTest, ValuesNoGameCouldReachAreRepaired) {
    struct Case {
        const char* what;
        Shape shape;
        std::function<void(const GameManager&)> check;
    };
    // Each row breaks one value and checks the repair. The two gold rows mark the edge: -10000001
    // is taken for an overflow and becomes the cap, while -10000000 is kept as a debt.
    const Case cases[] = {
        {"negative epic boss health is full health",
         [](GameManager& g, TowerManager&) { g.baseHpAtHighestWave = 200, g.epicBossHp = -5; },
         [](const GameManager& g) { EXPECT_EQ(g.epicBossHp, 7000.0); }},
        {"no base health of the highest wave is worked out from the wave",
         [](GameManager& g, TowerManager&) {
             // A boss health of 3 would be valid by itself; it is replaced because the base it
             // depends on had to be worked out again.
             g.statHighestWave = 40, g.baseHpAtHighestWave = 0, g.epicBossHp = 3;
         },
         [](const GameManager& g) {
             // Worked out by the game's own formula, from health 10 at wave 1 up to wave 40.
             EXPECT_EQ(g.baseHpAtHighestWave, g.calcNewEnemyHp(10, 1, 40));
             EXPECT_EQ(g.epicBossHp, 35 * g.calcNewEnemyHp(10, 1, 40));
         }},
        {"negative wave health starts the run again",
         [](GameManager& g, TowerManager&) { g.onWaveNum = 300, g.baseEnemyHp = -1; },
         [](const GameManager& g) {
             // Wave and health are reset as a pair, as wave 300 with a health of 10 would not fit
             // together.
             EXPECT_EQ(g.onWaveNum, 1);
             EXPECT_EQ(g.baseEnemyHp, 10.0);
         }},
        {"gold that wrapped around is at the cap",
         [](GameManager& g, TowerManager&) { g.resGold = -10000001; },
         [](const GameManager& g) { EXPECT_EQ(g.resGold, kGoldLimit); }},
        {"a small debt stays", [](GameManager& g, TowerManager&) { g.resGold = -10000000; },
         [](const GameManager& g) { EXPECT_EQ(g.resGold, -10000000); }},
        {"a negative bounty is a new bounty",
         [](GameManager& g, TowerManager&) { g.baseHpAtHighestWave = 100, g.bountyCurrHp = -1; },
         [](const GameManager& g) {
             // Only the lower bound is checked, 7500 for a base health of 100; the exact maximum
             // is left open, but the bounty must start at full health.
             EXPECT_GE(g.bountyCurrHp, 7500.0);
             EXPECT_EQ(g.bountyCurrHp, g.bountyMaxHp);
         }},
        {"speedy waves need wave 250",
         [](GameManager& g, TowerManager&) { g.statHighestWave = 249, g.settingsSpeedyWaves = true; },
         [](const GameManager& g) { EXPECT_FALSE(g.settingsSpeedyWaves); }},
        {"an old double speed",
         [](GameManager& g, TowerManager&) { g.iap2xGameSpeed = true, g.settings2xSpeed = 1.9f; },
         [](const GameManager& g) { EXPECT_EQ(g.settings2xSpeed, 2.0f); }},
    };
    for (const Case& c : cases) {
        // Names the row in each failure reported from load or from the check, whose own messages
        // do not say which row they belong to.
        SCOPED_TRACE(c.what);
        load(recordOf(c.shape));
        c.check(game());
    }
}

TEST_F(SceneLoadTest, BoughtPacksBringTheirHeroesAndDeepWavesTheirNoticesOnce) {
    load(recordOf([](GameManager& g, TowerManager& tm) {
        g.iapProPack = g.iapEpicPack = true;
        g.onWaveNum = 2600;
        tm.godOfWar->isUnlocked = true;  // already had
        tm.godOfWar->tierLevel = 4;
    }));
    // A hero the player lacked arrives at tier 1, while one already owned keeps tier 4: granting a
    // pack must not reset progress.
    EXPECT_TRUE(towers().necromancer->isUnlocked);
    EXPECT_EQ(towers().necromancer->tierLevel, 1);
    EXPECT_EQ(towers().godOfWar->tierLevel, 4);
    EXPECT_EQ(game().statHeroesUnlocked, 2 + 1);
    EXPECT_TRUE(ui().hardModePanel->activeSelf());
    EXPECT_TRUE(ui().chalModePanel->activeSelf());
    // The load records that the notices were shown, and these flags are what keeps them closed
    // later.
    EXPECT_TRUE(game().hasShowedHardPanel && game().hasShowedChalPanel);

    // The same wave with the flags already set: depth alone must not open the panels again.
    load(recordOf([](GameManager& g, TowerManager&) {
        g.onWaveNum = 2600;
        g.hasShowedHardPanel = g.hasShowedChalPanel = true;
    }));
    EXPECT_FALSE(ui().hardModePanel->activeSelf());
    EXPECT_FALSE(ui().chalModePanel->activeSelf());
}

}  // namespace
}  // namespace hr
