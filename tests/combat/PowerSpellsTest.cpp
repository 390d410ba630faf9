// The power spells, fired from the skill bar as a player fires them: the four strikes on a field
// of enemies, the four boosts read by the hero and gold formulas, and their clocks.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/GoldDrop.h"
#include "combat/PowerSpells.h"
#include "core/GameScene.h"
#include "core/SceneLoadManager.h"
#include "platform/Random.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "progression/ResearchPanel.h"
#include "support/GameFixture.h"
#include "ui/EnemyOverlay.h"

namespace hr {
namespace {

class PowerSpellsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game().settings2xSpeed = 1.0f;
    }

    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }

    int& level(int skill) {
        int* levels[] = {&game().resLvlSkill1, &game().resLvlSkill2, &game().resLvlSkill3, &game().resLvlSkill4,
                         &game().resLvlSkill5, &game().resLvlSkill6, &game().resLvlSkill7, &game().resLvlSkill8};
        return *levels[skill - 1];
    }

    // Spell `skill` at `lvl` in skill button 1, its clocks shown on the bar.
    void equip(int skill, int lvl) {
        level(skill) = lvl;
        game().useSkillNum1 = skill;
        ui().updateSkillPanel();
        frame();
    }
    // A finger on skill button `button`.
    void press(int button = 1) {
        canvas().click(ui().skillButtons[static_cast<size_t>(button - 1)]->rect().center());
    }
    void cast(int skill, int lvl) {
        equip(skill, lvl);
        press();
    }

    // An ordinary enemy with no skill of its own in the middle of the path.
    Enemy& plainEnemy(double hp, const Enemy* kind = nullptr) {
        Enemy& e = kind ? enemyAt(*kind, 5, hp) : enemyAt(5, hp);
        e.skillNum = 0;
        e.shieldType = 0;
        e.armorType = 0;
        e.armorHp = 0;
        return e;
    }
    Enemy& shielded(double hp) {
        Enemy& e = plainEnemy(hp);
        e.shieldType = 2;
        auto* shield = UIManager::getPoolObject(ui().enemyRangeShieldPool)->getComponent<EnemyShield>();
        shield->attach(&e);
        e.shieldObject = shield;
        return e;
    }
    Enemy& armoured(double hp) {
        Enemy& e = plainEnemy(hp);
        e.armorType = 2;
        e.armorHp = 5;
        return e;
    }
};

TEST_F(PowerSpellsTest, RainOfFireBurnsShieldsAndArmourAwayThenHitsEveryEnemyOnTheField) {
    Enemy& shieldedOne = shielded(100000);
    Enemy& armouredOne = armoured(100000);
    Enemy& plain = plainEnemy(100000);
    Enemy& waiting = plainEnemy(100000);
    waiting.isInGameArea = false;  // not yet on the field
    GameObject* shieldObject = shieldedOne.shieldObject->gameObject;
    game().auraLvl9 = 10;

    cast(powerSpells::rainOfFire, 10);

    for (Enemy* e : {&shieldedOne, &armouredOne, &plain}) EXPECT_EQ(e->currHp, 100000 - 37500);
    EXPECT_EQ(waiting.currHp, 100000);
    EXPECT_EQ(shieldedOne.shieldType, 0);
    EXPECT_FALSE(shieldObject->activeSelf());
    EXPECT_EQ(armouredOne.armorHp, 0);
    EXPECT_EQ(game().skillActive1, 2.0f);
    EXPECT_EQ(game().skillCooldown1, 144.0f);  // the aura takes 2 % a level off every cooldown
    EXPECT_EQ(game().statPowerSpellsUsed, 1);
}

TEST_F(PowerSpellsTest, AStrikesKillsTakeTheRoadOfEveryKillAndTheNextWaveIsLeftAlone) {
    game().m7Num = 1;  // kills by a spell
    game().m8Num = 5;  // power spells fired
    game().m7CurrVal = game().m8CurrVal = 0;
    const int wave = game().onWaveNum;
    Enemy& first = plainEnemy(100);
    Enemy& second = plainEnemy(120);
    const int gold = game().resGold;

    cast(powerSpells::rainOfFire, 1);  // 150 damage: both die, and the wave with them

    EXPECT_EQ(first.currHp, 0);
    EXPECT_EQ(second.currHp, 0);
    EXPECT_EQ(game().statEnemiesKilled, 2);
    EXPECT_EQ(game().m7CurrVal, 2);
    EXPECT_EQ(game().m8CurrVal, 1);
    EXPECT_EQ(game().onWaveNum, wave + 1);
    for (Enemy* e : enemies().listCurrEnemies) {
        EXPECT_NE(e, &first);
        EXPECT_NE(e, &second);
        EXPECT_EQ(e->currHp, e->maxHp) << "the new wave's enemies wait off the field";
    }
    run(3.0f);  // the coins fly to the purse
    EXPECT_GT(game().resGold, gold);
}

TEST_F(PowerSpellsTest, DeathAwaitsTakesAShareOfHealthHalfForBossesAndArmourAbsorbsIt) {
    game().generalTree4 = 2;  // the skill tree's boss bonus: x1.1
    Enemy& boss = plainEnemy(1000000, enemies().listOrcBosses[0]);
    Enemy& plain = plainEnemy(1001);
    Enemy& armouredOne = armoured(1000);

    cast(powerSpells::deathAwaits, 10);

    EXPECT_EQ(boss.currHp, 1000000 - 250000 * static_cast<double>(1.1f));
    EXPECT_EQ(plain.currHp, 1001 - 500);  // 500.5 rounds to even
    EXPECT_EQ(armouredOne.currHp, 1000);
    EXPECT_EQ(armouredOne.armorHp, 4);
}

TEST_F(PowerSpellsTest, FreezeHoldsEveryEnemyOnTheFieldSpellImmuneOnesToo) {
    for (auto [lvl, seconds] : {std::pair{1, 3.0f}, std::pair{5, 4.0f}}) {
        Enemy& plain = plainEnemy(1000);
        Enemy& immune = plainEnemy(1000);
        immune.skillNum = 4;
        game().skillActive5 = game().skillCooldown5 = 0;
        cast(powerSpells::freeze, lvl);
        for (Enemy* e : {&plain, &immune}) {
            EXPECT_TRUE(e->isFrozen) << "level " << lvl;
            EXPECT_EQ(e->frozenTimer, seconds) << "level " << lvl;
        }
        EXPECT_EQ(game().skillActive5, seconds);
    }
}

TEST_F(PowerSpellsTest, RainOfFire2HitsWithThePlacedHeroesLastingDpsSpellImmuneEnemiesAside) {
    Tower& a = place(111, 1);
    Tower& b = place(112, 2);
    game().skillActive2 = 10;  // a running Power Aura is not part of the lasting damage
    game().resLvlSkill2 = 10;
    const double lasting = a.getDps(true, false, false) + b.getDps(true, false, false);
    Enemy& target = shielded(1e9);
    Enemy& immune = plainEnemy(1e9);
    immune.skillNum = 4;

    cast(powerSpells::rainOfFire2, 3);

    EXPECT_EQ(target.currHp, 1e9 - 3 * lasting);
    EXPECT_EQ(target.shieldType, 0);
    EXPECT_EQ(immune.currHp, 1e9);
}

// Each boost, read by its formula while it runs and no longer once it is over.
struct BoostCase {
    const char* name;
    int skill;
    int lvl;
    std::function<double(PowerSpellsTest&, Tower&)> read;
    double factor;  // the reading while it runs, over the reading without it
    double added;   // or the points it adds
};

class BoostTest : public PowerSpellsTest, public ::testing::WithParamInterface<BoostCase> {};

double coinPayout(PowerSpellsTest&, Tower&) {
    GoldDrop& coins = *UIManager::Instance->goldDropPool[0]->getComponent<GoldDrop>();
    coins.initObject();
    Random::initState(5);  // the same chance rolls each time
    return coins.calcPayout().gold;
}

TEST_P(BoostTest, IsReadWhileItRunsAndNotAfter) {
    const BoostCase& c = GetParam();
    Tower& hero = place(111, 1);
    hero.baseDps = 100000;  // a damage that rounds to whole points without blurring the factor
    game().onWaveNum = 300;
    const double before = c.read(*this, hero);

    cast(c.skill, c.lvl);
    const double during = c.read(*this, hero);
    if (c.added != 0)
        EXPECT_EQ(during, before + c.added);
    else
        EXPECT_NEAR(during / before, c.factor, 1e-6);

    run(15.1f);
    EXPECT_LE(game().getCurrSkillActiveTime(c.skill), 0.0f);
    EXPECT_EQ(c.read(*this, hero), before);
}

INSTANTIATE_TEST_SUITE_P(
    FourBoosts, BoostTest,
    ::testing::Values(
        BoostCase{"PowerAuraRaisesHeroDamage", powerSpells::powerAura, 4,
                  [](PowerSpellsTest&, Tower& h) { return h.getDps(false, false, false); }, 2.0, 0},
        BoostCase{"FrenzyAuraShortensTheAttackInterval", powerSpells::frenzyAura, 4,
                  [](PowerSpellsTest&, Tower& h) { return static_cast<double>(h.getAttSpeed(false)); }, 0.8, 0},
        BoostCase{"DeadlyStrikesAddsCriticalChance", powerSpells::deadlyStrikes, 7,
                  [](PowerSpellsTest&, Tower& h) { return static_cast<double>(h.getCritChance(false)); }, 0, 14},
        BoostCase{"ProsperRaisesGoldPayouts", powerSpells::prosper, 10, coinPayout, 3.0, 0}),
    [](const ::testing::TestParamInfo<BoostCase>& c) { return std::string(c.param.name); });

TEST_F(PowerSpellsTest, AButtonPressedWhileItsSpellRunsOrCoolsDownDoesNothing) {
    Enemy& e = plainEnemy(1e6);
    cast(powerSpells::rainOfFire, 2);  // 2² × 175 = 700
    ASSERT_EQ(e.currHp, 1e6 - 700);
    frame();
    press();  // still burning
    run(2.0f);
    press();  // cooling down
    EXPECT_EQ(e.currHp, 1e6 - 700);
    EXPECT_EQ(game().statPowerSpellsUsed, 1);
    EXPECT_FALSE(ui().skillButtons[0]->interactable);
    EXPECT_TRUE(ui().skillCooldownFills[0]->activeSelf());

    game().skillCooldown1 = 0.01f;
    frame();
    press();
    EXPECT_EQ(e.currHp, 1e6 - 1400);
}

TEST_F(PowerSpellsTest, AtDoubleSpeedRainOfFireIsReadyAgainAfterNinetyOneRealSeconds) {
    game().settings2xSpeed = 2.0f;
    cast(powerSpells::rainOfFire, 1);
    run(90.8f);  // 1 s burning, then 180 s of cooldown at double speed
    EXPECT_FALSE(ui().skillButtons[0]->interactable);
    run(0.4f);
    EXPECT_TRUE(ui().skillButtons[0]->interactable);
}

TEST_F(PowerSpellsTest, AnEmptyButtonLeadsToTheResearchScreen) {
    game().useSkillNum1 = 0;
    ui().updateSkillPanel();
    EXPECT_TRUE(ui().skillEquipTexts[0]->activeSelf());
    EXPECT_EQ(ui().skillIcons[0]->color, UIManager::colorGreyVeryDarkFaded);
    frame();
    press();
    frame();
    EXPECT_TRUE(ResearchPanel::Instance->screen()->activeInHierarchy());
    EXPECT_TRUE(ui().mainMenu->activeSelf());
    EXPECT_EQ(game().statPowerSpellsUsed, 0);
}

TEST_F(PowerSpellsTest, TheSkillBarShowsEachEquippedSpellsIcon) {
    game().useSkillNum1 = powerSpells::freeze;
    game().useSkillNum3 = powerSpells::prosper;
    ui().updateSkillPanel();
    EXPECT_EQ(ui().skillIcons[0]->sprite, "skillFreeze");
    EXPECT_EQ(ui().skillIcons[0]->color, UIManager::colorWhite);
    EXPECT_FALSE(ui().skillEquipTexts[0]->activeSelf());
    EXPECT_EQ(ui().skillIcons[1]->sprite, "skillEmpty");
    EXPECT_TRUE(ui().skillEquipTexts[1]->activeSelf());
    EXPECT_EQ(ui().skillIcons[2]->sprite, "skillProsper");
}

// Cooldowns are kept with the game; a running effect ends when the game closes.
TEST_F(PowerSpellsTest, ACooldownOutlivesTheGameARunningEffectDoesNot) {
    cast(powerSpells::powerAura, 3);
    run(5.0f);
    const float cooldown = game().skillCooldown2;
    ASSERT_EQ(cooldown, 240.0f);
    ASSERT_GT(game().skillActive2, 0.0f);
    const std::string record = game().saveData();

    scene.reset();
    Random::initState(1);
    scene = std::make_unique<Scene>("GameScene");
    buildGameScene(*scene);
    DataManager::Instance->onTutNum = DataManager::tutorialFinished;
    DataManager::Instance->GameManagerData = record;
    frame();
    ASSERT_TRUE(SceneLoadManager::Instance->gameIsLoaded);
    game().settings2xSpeed = 1.0f;

    EXPECT_EQ(game().skillActive2, 0.0f);
    EXPECT_EQ(game().useSkillNum1, powerSpells::powerAura);
    EXPECT_EQ(ui().skillIcons[0]->sprite, "skillPowerAura");
    run(10.0f);  // the cooldown runs on at once
    EXPECT_NEAR(game().skillCooldown2, cooldown - 10.0f, 0.05f);
    EXPECT_FALSE(ui().skillButtons[0]->interactable);
    EXPECT_TRUE(ui().skillCooldownFills[0]->activeSelf());
    EXPECT_FALSE(ui().skillActiveFills[0]->activeSelf());
}

}  // namespace
}  // namespace hr
