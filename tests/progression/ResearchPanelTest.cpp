// The research screen as a player uses it: its prices, caps, opening waves and texts, buying
// through its buttons, and equipping spells into the skill bar.

#include "progression/ResearchPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/PowerSpells.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

// Tests put their values straight into the game's state. They do so before open(), or call
// updatePanel() afterwards, as the cells show the values of their last refresh.
class ResearchScreen : public GameFixture {
protected:
    ResearchPanel& panel() { return *ResearchPanel::Instance; }
    // Lines are counted from 1 as in the field names, the vector from 0. There is no range check:
    // 0 would turn into a huge index.
    ResearchPanel::ResearchCell& line(int n) { return panel().researchCells[static_cast<size_t>(n - 1)]; }
    ResearchPanel::SkillCell& spell(int k) { return panel().skillCells[static_cast<size_t>(k - 1)]; }

    void open() {
        MainMenu::Instance->openOnPage("researchPanel");
        frame();
    }
    // The click goes to the middle of the button's rectangle through the canvas, so a button that
    // is disabled or covered reacts as it would for a player. The ASSERT leaves only this helper
    // when it fails, and the calling test goes on.
    void press(UiElement* button) {
        ASSERT_TRUE(button->activeInHierarchy()) << button->name << " is not on screen";
        scene->findComponent<UiCanvas>()->click(button->rect().center());
    }
    // Returns a reference into the game's state, so tests can set a level through it as well as
    // read it. `n` must be 1 to 6.
    int& researchLevel(int n) {
        int* levels[] = {&game().resLvlDamage,     &game().resLvlAttSpeed, &game().resLvlCritChance,
                         &game().resLvlCritDamage, &game().resLvlRange,    &game().resLvlSpellCd};
        return *levels[n - 1];
    }
    // Same as researchLevel(), for `k` from 1 to 8.
    int& spellLevel(int k) {
        int* levels[] = {&game().resLvlSkill1, &game().resLvlSkill2, &game().resLvlSkill3, &game().resLvlSkill4,
                         &game().resLvlSkill5, &game().resLvlSkill6, &game().resLvlSkill7, &game().resLvlSkill8};
        return *levels[k - 1];
    }
    // Spells 1 ... `count` learnt and open.
    void learn(int count) {
        // A level alone is not enough: while a spell is locked by its wave, its equip button is
        // hidden and press() would fail.
        game().statHighestWave = 200;
        for (int k = 1; k <= count; ++k) spellLevel(k) = 1;
    }
};

TEST_F(ResearchScreen, ANewPlayersFirstResearchCostsFiftyGemsAndShowsTheFirstLevelsBonus) {
    game().resGems = 120;
    open();
    EXPECT_EQ(line(1).resLevel->text, "Lv. 0");
    EXPECT_EQ(line(1).resDesc->text, "增加所有英雄的伤害 10%.");
    EXPECT_EQ(line(1).resButtonCost->text, "50");
    EXPECT_EQ(line(1).resButtonCost->color, UIManager::colorGreen);
    EXPECT_TRUE(line(1).resButton->interactable);

    // The price grows by 5 per level, from 50 to 55, and 120 - 50 leaves 70 gems. The description
    // stays the same, because level 0 already shows what level 1 gives.
    press(line(1).resButton);
    EXPECT_EQ(game().resLvlDamage, 1);
    EXPECT_EQ(game().resGems, 70);
    EXPECT_EQ(ui().resGemsText->text, "70");
    EXPECT_EQ(line(1).resLevel->text, "Lv. 1");
    EXPECT_EQ(line(1).resDesc->text, "增加所有英雄的伤害 10%.");
    EXPECT_EQ(line(1).resButtonCost->text, "55");
    EXPECT_EQ(game().resLvlDamage, 1);
}

struct LineCase {
    int line, level;
    const char* price;
    const char* description;
};

// The fixture already derives from the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class ResearchLines : public ResearchScreen, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResearchLines, PriceAndDescription) {
    const LineCase& c = GetParam();
    researchLevel(c.line) = c.level;
    game().auraLvl7 = 20;
    open();
    EXPECT_EQ(line(c.line).resButtonCost->text, c.price);
    EXPECT_EQ(line(c.line).resDesc->text, c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResearchLines,
    ::testing::Values(LineCase{1, 200, "1050", "增加所有英雄的伤害 2,000%."},
                      LineCase{2, 0, "80", "增加所有英雄的攻击速度 5%."},
                      LineCase{2, 3, "110", "增加所有英雄的攻击速度 15%."},
                      LineCase{3, 7, "150", "增加所有英雄的暴击几率 7%."},
                      LineCase{4, 12, "110", "增加所有英雄的暴击伤害 120%."},
                      LineCase{5, 4, "120", "增加所有英雄的攻击范围 40%."},
                      LineCase{6, 1, "90", "减少所有英雄的法术冷却时间 5%."}));

TEST_F(ResearchScreen, EachLineStopsAtItsCapAndTheAuraRaisesThreeCaps) {
    struct Case {
        int line, level;
        bool capped;
    };
    game().auraLvl7 = 3;
    const Case cases[] = {{1, 9998, false}, {1, 9999, true}, {2, 7, false}, {2, 8, true},  {3, 12, false},
                          {3, 13, true},    {4, 13, true},   {5, 4, false}, {5, 5, true},  {6, 5, true}};
    for (const Case& c : cases) {
        researchLevel(c.line) = c.level;
        panel().updatePanel();
        // The page is not opened here, so activeSelf() is the right question: it looks at the
        // element's own flag and not at its parents. Cover and button must be opposites.
        EXPECT_EQ(line(c.line).resCover->activeSelf(), c.capped) << "line " << c.line << " at " << c.level;
        EXPECT_EQ(line(c.line).resButton->activeSelf(), !c.capped) << "line " << c.line << " at " << c.level;
    }
}

TEST_F(ResearchScreen, APurchaseThatCannotBePaidChangesNothing) {
    // Both amounts are one short of the first prices, 50 gems and 100 gold. The wave is set so
    // that spell 1 is open and its buy button is on screen, as press() demands.
    game().resGems = 49;
    game().resGold = 99;
    game().statHighestWave = 1;
    open();
    EXPECT_FALSE(line(1).resButton->interactable);
    EXPECT_EQ(line(1).resButtonCost->color, UIManager::colorGreyDark);
    EXPECT_FALSE(spell(1).skillButton->interactable);
    EXPECT_EQ(spell(1).skillButtonCost->color, UIManager::colorGreyDark);
    press(line(1).resButton);
    press(spell(1).skillButton);
    EXPECT_EQ(game().resLvlDamage, 0);
    EXPECT_EQ(game().resGems, 49);
    EXPECT_EQ(game().resLvlSkill1, 0);
    EXPECT_EQ(game().resGold, 99);
}

TEST_F(ResearchScreen, SpellPricesGrowAndStopAtTheCap) {
    struct Case {
        int skill, level;
        const char* price;  // empty: capped
    };
    // Spell 1 fits (level + 1) * (100 + 5 * level): 2 * 105 = 210 at level 1 and 250 * 1345 =
    // 336,250 at level 249. The others triple with each level from a base of 100 times their
    // number, so spell 5 at level 3 costs 500 * 27 = 13,500. The last level before a cap has a
    // price, the cap itself has none.
    const Case cases[] = {{1, 0, "100"},     {1, 1, "210"}, {1, 2, "330"}, {1, 249, "336.25K"}, {1, 250, ""},
                          {2, 0, "200"},     {2, 1, "600"}, {2, 9, "3.94M"}, {2, 10, ""},       {8, 0, "800"},
                          {5, 3, "13.50K"}};
    game().statHighestWave = 500;
    game().resGold = 2000000000;
    for (const Case& c : cases) {
        spellLevel(c.skill) = c.level;
        panel().updatePanel();
        const bool capped = *c.price == '\0';
        EXPECT_EQ(spell(c.skill).skillCoverMax->activeSelf(), capped) << c.skill << " at " << c.level;
        EXPECT_EQ(spell(c.skill).skillButton->activeSelf(), !capped) << c.skill << " at " << c.level;
        // A capped spell hides its buy button, so there is no price to compare.
        if (!capped) {
            EXPECT_EQ(spell(c.skill).skillButtonCost->text, c.price) << c.skill << " at " << c.level;
        }
    }
    // The exact number behind the rounded "3.94M": 19683 is 3 to the 9th, and 200 times that is
    // 3,936,600.
    EXPECT_EQ(ResearchPanel::skillPrice(2, 9), 200 * 19683);
}

TEST_F(ResearchScreen, SpellDescriptionsShowTheFirstLevelsValuesBeforeItIsLearnt) {
    struct Case {
        int skill, level;
        const char* text;
    };
    // Level 0 is described like level 1. Spell 5 shows this with its steps of 0.25 seconds: 3.00
    // at level 0 and 3.00 + 5 * 0.25 = 4.25 at level 6, so level 1 also gives 3.00.
    const Case cases[] = {
        {1, 0, "立即对所有敌人造成 150 伤害并移除护盾。"},
        {1, 10, "立即对所有敌人造成 37.50K 伤害并移除护盾。"},
        {2, 0, "所有英雄获得 +25% 伤害持续15秒."},
        {3, 10, "立即对所有敌人造成 50% 伤害 (对Boss造成一半伤害)."},
        {4, 2, "所有英雄获得 +10% 攻速持续15秒."},
        {5, 0, "立即冻结所有敌人 3.00 秒."},
        {5, 6, "立即冻结所有敌人 4.25 秒."},
        {6, 3, "立即 (提高塔伤) * 3 对所有敌人."},
        {7, 1, "增加所有金币点数 +20% 持续15秒."},
        {8, 10, "所有英雄获得 +20% 暴击几率持续15秒."},
    };
    for (const Case& c : cases) EXPECT_EQ(ResearchPanel::skillDescription(c.skill, c.level), c.text);
}

TEST_F(ResearchScreen, ASpellOpensAtItsWave) {
    // One wave below the opening of spell 2. The wave named in the text counts as reached, so 21
    // itself opens it.
    game().statHighestWave = 20;
    open();
    EXPECT_FALSE(spell(1).skillCoverLocked->activeSelf());
    EXPECT_TRUE(spell(1).skillButton->activeSelf());
    EXPECT_TRUE(spell(2).skillCoverLocked->activeSelf());
    EXPECT_EQ(spell(2).skillCoverLockedText->text, "第 21 波解锁");
    EXPECT_FALSE(spell(2).skillButton->activeSelf());
    EXPECT_FALSE(spell(2).skillEquipButton->activeSelf());
    game().statHighestWave = 21;
    // The open page does not have to notice a changed wave by itself, so it is refreshed by hand.
    panel().updatePanel();
    EXPECT_FALSE(spell(2).skillCoverLocked->activeSelf());
    EXPECT_TRUE(spell(2).skillEquipButton->activeSelf());
    EXPECT_TRUE(spell(3).skillCoverLocked->activeSelf());
}

TEST_F(ResearchScreen, BuyingASpellLevelPaysGoldAndRefreshesTheBar) {
    game().statHighestWave = 1;
    game().resGold = 1000;
    open();
    // The equip button goes through three states here: nothing to equip at level 0, equip in green
    // once the spell is learnt, and take out in red while it sits in the bar.
    EXPECT_EQ(spell(1).skillEquipButtonText->text, "暂无");
    EXPECT_FALSE(spell(1).skillEquipButton->interactable);
    press(spell(1).skillButton);
    EXPECT_EQ(game().resLvlSkill1, 1);
    EXPECT_EQ(game().resGold, 900);
    EXPECT_EQ(ui().resGoldText->text, "900");
    EXPECT_EQ(spell(1).skillEquipButtonText->text, "装备");
    EXPECT_EQ(spell(1).skillEquipButtonText->color, UIManager::colorGreen);

    // The bar is empty, so the spell goes into the first button. The icon is checked without any
    // further call, as the click itself has to refresh the bar.
    press(spell(1).skillEquipButton);
    EXPECT_EQ(game().useSkillNum1, powerSpells::rainOfFire);
    EXPECT_EQ(ui().skillIcons[0]->sprite, "skillRainOfFire");
    EXPECT_EQ(spell(1).skillEquipButtonText->text, "卸下");
    EXPECT_EQ(spell(1).skillEquipButtonText->color, Color::red());
}

TEST_F(ResearchScreen, AFullBarTakesNoMoreSpellsUntilOneComesOut) {
    learn(8);
    game().useSkillNum1 = 1, game().useSkillNum2 = 2, game().useSkillNum3 = 3, game().useSkillNum4 = 4;
    open();
    for (int k = 5; k <= 8; ++k) {
        EXPECT_FALSE(spell(k).skillEquipButton->interactable) << k;
        // Spell 6 has a shorter text than the others for a full bar, so it is expected apart.
        EXPECT_EQ(spell(k).skillEquipButtonText->text, k == 6 ? "插槽" : "插槽已满") << k;
        EXPECT_EQ(spell(k).skillEquipButtonText->color, UIManager::colorGreyDark) << k;
    }
    press(spell(5).skillEquipButton);
    panel().clickedEquipButton(7);  // nothing checks before the slot search either
    // The four buttons are read as the digits of one number, so a single comparison covers both
    // the spells and their places.
    EXPECT_EQ(game().useSkillNum1 * 1000 + game().useSkillNum2 * 100 + game().useSkillNum3 * 10 + game().useSkillNum4,
              1234);

    press(spell(2).skillEquipButton);  // out of button 2
    // 0 marks an empty button. Spells 3 and 4 stay where they are and do not move up, so the gap
    // is in the second place and the next spell fills it.
    EXPECT_EQ(game().useSkillNum2, 0);
    for (int k = 5; k <= 8; ++k) EXPECT_EQ(spell(k).skillEquipButtonText->text, "装备") << k;
    press(spell(6).skillEquipButton);  // into the first empty button
    EXPECT_EQ(game().useSkillNum2, 6);
    EXPECT_EQ(ui().skillIcons[1]->sprite, "skillRainOfFire2");
}

TEST_F(ResearchScreen, TakingOutARunningSpellEndsItsEffectAndLeavesItsCooldown) {
    learn(2);
    Tower& hero = place(111, 1);
    hero.baseDps = 100000;
    // Taken before the spell runs, as the value to which the damage has to return exactly.
    const double plain = hero.getDps(false, false, false);
    game().useSkillNum3 = powerSpells::powerAura;
    // The bar was changed directly in the game's state and not through the equip button, so its
    // display has to be brought up to date by hand.
    ui().updateSkillPanel();
    frame();
    // The argument is the place in the bar, not the spell: the third button holds spell 2.
    ui().useSkill(3);
    // An ASSERT, because the checks below would prove nothing if the spell had never raised the
    // damage.
    ASSERT_GT(hero.getDps(false, false, false), plain);

    open();
    press(spell(2).skillEquipButton);
    EXPECT_EQ(game().useSkillNum3, 0);
    EXPECT_EQ(game().skillActive2, 0.0f);
    EXPECT_EQ(hero.getDps(false, false, false), plain);
    // The full cooldown is still there, although open() has run a frame since the spell was cast.
    // Taking a spell out does not give it back ready to use.
    EXPECT_EQ(game().skillCooldown2, 240.0f);
    // The cooldown stood still with the menu open, so the menu is closed before time runs on.
    ui().mainMenu->setActive(false);
    run(1.0f);
    EXPECT_LT(game().skillCooldown2, 240.0f);
}

}  // namespace
}  // namespace hr
