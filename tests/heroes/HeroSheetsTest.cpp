// The information sheet and the roster as they fill themselves: tier texts, the ability's
// cooldown, an exotic hero's passives lit by the skill tree, and the collections summary.

#include <gtest/gtest.h>

#include "heroes/HeroTiers.h"
#include "heroes/TowerInfoMenu.h"
#include "heroes/ViewHeroesPanel.h"
#include "platform/ui/UiWidgets.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Writes hero and game fields directly, then has the sheet opened or the roster refreshed and
// reads the texts, colours and fills back from their widgets. Both menus are reached through
// static Instance pointers dereferenced without a check, so the fixture must have built them
// first. The fields have to be set before open or updatePanel, the calls that fill the widgets.
class HeroSheets : public GameFixture {
  protected:
    TowerInfoMenu& sheet() { return *TowerInfoMenu::Instance; }
    ViewHeroesPanel& roster() { return *ViewHeroesPanel::Instance; }
};

TEST_F(HeroSheets, ARegularHeroShowsItsTierAndAbility) {
    struct Case {
        int tier;
        const char* level;
        const char* bonus;
    };
    Tower& militia = hero(111);
    for (const Case c : {Case{1, "Tier 1", "+0% 伤害"}, Case{5, "Tier 5", "+100% 伤害"}}) {
        militia.tierLevel = c.tier;
        TowerInfoMenu::open(&militia);
        EXPECT_EQ(sheet().tierLevelText->text, c.level);
        EXPECT_EQ(sheet().tierBonusText->text, c.bonus);
    }
    EXPECT_EQ(sheet().rareText->text, "(Common)");
    int stars = 0;
    for (UiImage* s : sheet().starsList) stars += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(sheet().spellCooldown->text, "(20 秒冷却)");
    // The bar counts from the last tier's threshold: 7 - 5 = 2 out of 15 - 5 = 10, a fill of 0.2.
    militia.currTierAmt = 7;
    militia.lastTierAmt = 5;
    militia.nextTierAmt = 15;
    TowerInfoMenu::open(&militia);
    EXPECT_EQ(sheet().tierNextAmt->text, "2 / 10 exp");
    EXPECT_FLOAT_EQ(sheet().tierSlider->value, 0.2f);
}

TEST_F(HeroSheets, AnExoticHerosPassivesLightWithTheirNodes) {
    // A node's number is two above the index of its passive: node 3 belongs to index 1, node 6 to
    // index 4.
    game().exotic3Tree3 = 0;
    game().exotic3Tree6 = 1;
    TowerInfoMenu::open(towers().exoticMage);
    EXPECT_TRUE(sheet().exoticPanel->activeSelf());
    EXPECT_FALSE(sheet().normalPanel->activeSelf());
    EXPECT_EQ(sheet().passiveDesc[1]->text, "减少所有英雄的技能冷却时间2%.");
    EXPECT_EQ(sheet().passiveDesc[1]->color, UIManager::colorBlackFaded);
    EXPECT_EQ(sheet().passiveLevel[0]->text, "Level 0");  // the range and mage heroes' first passive
    EXPECT_EQ(sheet().passiveDesc[4]->color, UIManager::colorBlack) << "the sixth node lights the fifth";
    EXPECT_EQ(sheet().passiveDesc[3]->color, UIManager::colorBlackFaded);
}

TEST_F(HeroSheets, TheCollectionsSummaryCountsTowardTheNextLevel) {
    std::vector<Tower*>& commons = towers().commonTowers;
    struct Case {
        int owned, atTierTwo;
        const char* progress;
        float fill;
    };
    // Until all six commons are owned the line counts unlocks. From then on it counts heroes at
    // tier 2, so the fill drops from 4/6 back to 0.
    for (const Case c : {Case{4, 0, "4 / 6 已解锁", 4 / 6.0f}, Case{6, 0, "0 / 6 在阶层 2", 0.0f},
                         Case{6, 3, "3 / 6 在阶层 2", 0.5f}}) {
        for (size_t i = 0; i < commons.size(); ++i) {
            commons[i]->isUnlocked = static_cast<int>(i) < c.owned;
            // Resetting the others to tier 1 keeps one case from leaking into the next.
            commons[i]->tierLevel = static_cast<int>(i) < c.atTierTwo ? 2 : 1;
        }
        roster().updatePanel();
        EXPECT_EQ(roster().progressText[0]->text, c.progress);
        EXPECT_FLOAT_EQ(roster().slider[0]->value, c.fill);
    }
    game().heroColl1 = 2;
    roster().updatePanel();
    EXPECT_EQ(roster().levelText[0]->text, "等级 2");
    EXPECT_EQ(roster().dmgText[0]->text, "+10% 伤害");
}

}  // namespace
}  // namespace hr
