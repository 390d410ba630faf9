// Pulls, tiers and collections as the unlock screen works them: the guarantee of new heroes,
// the rarity shares and what raises them, duplicates turned into tier experience, collections,
// trades, closed and unaffordable buttons, and the batch saved at once.

#include <gtest/gtest.h>

#include <map>

#include "core/SaveText.h"
#include "heroes/HeroPulls.h"
#include "heroes/HeroTiers.h"
#include "heroes/NewTowersPanel.h"
#include "heroes/TowerUnlockMenu.h"
#include "platform/Random.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "support/Files.h"
#include "support/GameFixture.h"

namespace hr {
namespace {

// Tries pulls at two levels: pull() calls the rules directly for tests that need many draws, while
// the others press the unlock screen's buttons and read its texts. Both work on the same game and
// tower managers, so a test sets currencies, waves and ownership there. After such a change the
// menu needs updatePanel() before its buttons and prices can be relied on. Each test starts with
// no hero owned, so whoever is owned later was unlocked by the test or by a pull.
class HeroPulls : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (Tower* t : towers().listTowers) t->isUnlocked = false;  // nobody owned
    }
    void ownPools(int buttonNum, int count) {
        // Fills the button's pools in their listed order, so the owned heroes come from the first
        // pool until it runs out. The count runs across the pools and does not start again for
        // each.
        int owned = 0;
        for (int rarity : pullButton(buttonNum).pools)
            for (Tower* t : rarityPool(towers(), rarity))
                if (owned < count) {
                    t->isUnlocked = true;
                    ++owned;
                }
    }
    PullResult pull(int buttonNum) {
        // Both currencies are refilled before each pull, so thousands of draws cannot run out of
        // money, whichever of the two the button takes.
        game().resBps = game().resGems = 1'000'000;
        return pullHero(game(), towers(), buttonNum);
    }
    TowerUnlockMenu& menu() { return *TowerUnlockMenu::Instance; }
    // Does not check the button's state, unlike the callers' own checks: one test presses a button
    // that is closed on purpose.
    void press(const UiElement& e) { scene->findComponent<UiCanvas>()->click(e.rect().center()); }
    void showUnlockScreen() {
        // An element shows only if all its parents are active, so the whole chain is switched on,
        // from the button to the root. The frame after it runs with the screen open.
        for (UiElement* p = menu().buttonUnlock[0]; p; p = p->parent()) p->setActive(true);
        frame();
    }
};

TEST_F(HeroPulls, NewHeroesAreGuaranteedWhileFewOfTheButtonsHeroesAreOwned) {
    struct Case {
        int button, owned;
        bool guaranteed;
    };
    // The cases lie on both sides of each limit: button 1 guarantees a new hero with 3 owned but
    // not with 4, button 6 with none owned but not with 1.
    for (const Case c : {Case{1, 3, true}, Case{1, 4, false}, Case{6, 0, true}, Case{6, 1, false}}) {
        int duplicates = 0;
        for (int trial = 0; trial < 200; ++trial) {
            // A pull unlocks the hero it brings, so ownership is rebuilt for each trial. Otherwise
            // the number owned would grow past the limit being tested.
            for (Tower* t : towers().listTowers) t->isUnlocked = false;
            ownPools(c.button, c.owned);
            duplicates += pull(c.button).isNew ? 0 : 1;
        }
        if (c.guaranteed)
            EXPECT_EQ(duplicates, 0) << "button " << c.button << " with " << c.owned << " owned";
        else
            EXPECT_GT(duplicates, 0) << "button " << c.button << " with " << c.owned << " owned";
    }
}

TEST_F(HeroPulls, TheTutorialsFirstPullIsTheFirstCommonHero) {
    DataManager::Instance->onTutNum = 2;
    // The hero is new only in the first of the 20 pulls. The rest show that the tutorial step
    // picks him even when he is already owned, and that chance has no part in it.
    for (int trial = 0; trial < 20; ++trial) EXPECT_EQ(pull(1).hero, towers().commonTowers.front());
}

// With every hero owned, draws land in the three pools at the shares; a raiser shifts them.
TEST_F(HeroPulls, DrawsLandInThePoolsAtTheSharesAndRaisersShiftThem) {
    // With nobody left to unlock, the guarantee of new heroes cannot bend the shares.
    for (Tower* t : towers().listTowers) t->isUnlocked = true;
    Random::initState(11);
    // With 6000 draws, the standard deviation of a share is at most about 0.0065, so the tolerance
    // of 0.025 is nearly four of them. Fewer draws would need a wider tolerance. The fixed seed
    // makes each run draw the same.
    const int draws = 6000;
    struct Case {
        const char* what;
        void (*raise)(GameManager&);
        double bottom, middle, top;
    };
    const Case cases[] = {
        {"no raiser", [](GameManager&) {}, 0.60, 0.30, 0.10},
        {"the rarer-heroes perk", [](GameManager& g) { g.iap2xRarerHeroes = true; }, 0.20, 0.60, 0.20},
        {"the aura and cards",
         [](GameManager& g) {
             // Moves 15 points from the bottom pool to the top one: 60 becomes 45, 10 becomes 25,
             // and the middle keeps its 30.
             g.auraLvl4 = 5;
             g.cardRarestHero5 = 2;
         },
         0.45, 0.30, 0.25},
        {"past a hundred",
         [](GameManager& g) {
             // Moves 75 points, more than the 60 the bottom pool has. That pool is emptied, the
             // middle gives the other 15 of its 30, and the top ends at 10 + 75 = 85.
             g.auraLvl4 = 45;
             g.cardRarestHero5 = 6;
         },
         0.00, 0.15, 0.85},
    };
    for (const Case& c : cases) {
        // All cases share one game, so the raisers of the case before have to be taken back first.
        game().iap2xRarerHeroes = false;
        game().auraLvl4 = game().cardRarestHero5 = 0;
        c.raise(game());
        for (int button = 1; button <= kPullButtons; ++button) {
            std::map<int, int> byRarity;
            for (int i = 0; i < draws; ++i) ++byRarity[pull(button).hero->subClass->rarity];
            const int* pools = pullButton(button).pools;
            const double shares[3] = {c.bottom, c.middle, c.top};
            // pools holds rarities, from the bottom pool to the top. A rarity that was not drawn
            // is missing from the map, and operator[] then gives 0, as the case with an empty
            // bottom pool needs.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(byRarity[pools[k]] / static_cast<double>(draws), shares[k], 0.025)
                    << c.what << ", button " << button << ", pool " << k;
        }
    }
}

TEST_F(HeroPulls, ADuplicatesExperienceCrossesOneTierAtATime) {
    Tower& militia = hero(111);
    militia.tierLevel = 1;
    // Experience adds up and is not reset at a new tier. From 0, the 12 pass the limit of 5 and
    // stay below the next, 15; 2 more make 14, which is not enough, and the last one reaches 15
    // exactly, which is.
    militia.currTierAmt = militia.lastTierAmt = 0;
    militia.nextTierAmt = 5;
    EXPECT_TRUE(grantTierExp(militia, 12));  // past the 5 of tier 2 and the 15 of tier 3's... once
    EXPECT_EQ(militia.tierLevel, 2);
    EXPECT_EQ(militia.lastTierAmt, 5);
    EXPECT_EQ(militia.nextTierAmt, 15);
    EXPECT_FALSE(grantTierExp(militia, 2));  // 14 of 15
    EXPECT_TRUE(grantTierExp(militia, 1));
    EXPECT_EQ(militia.tierLevel, 3);
    EXPECT_EQ(militia.nextTierAmt, 30);

    // Through a pull: every common owned, a duplicate brings 5 plus the aura's and cards' bonus.
    for (Tower* t : towers().commonTowers) t->isUnlocked = true;
    game().auraLvl10 = 2;
    game().cardTierExp3 = 1;
    EXPECT_EQ(tierExpPerDuplicate(game()), 8);
}

TEST_F(HeroPulls, ACollectionRisesWhenTheLastHeroOfTheRarityReachesTheTier) {
    std::vector<Tower*>& commons = towers().commonTowers;
    // Leaves the last common out, so the collection lacks a single hero. Two heroes stand at tier
    // 2 and the others at 1, to show that the lowest tier decides.
    for (size_t i = 0; i + 1 < commons.size(); ++i) {
        commons[i]->isUnlocked = true;
        commons[i]->tierLevel = i < 2 ? 2 : 1;
    }
    EXPECT_FALSE(checkCollection(game(), towers(), *commons[0])) << "one common is not owned yet";
    commons.back()->isUnlocked = true;
    commons.back()->tierLevel = 1;
    EXPECT_TRUE(checkCollection(game(), towers(), *commons.back())) << "the last common owned";
    EXPECT_EQ(game().heroColl1, 1);
    // Taken after the first rise, so the last check counts the second one alone.
    const int collections = game().statHeroCollections;
    EXPECT_FALSE(checkCollection(game(), towers(), *commons[0])) << "the others still stand at tier 1";
    for (Tower* t : commons) t->tierLevel = 2;
    EXPECT_TRUE(checkCollection(game(), towers(), *commons[3]));
    EXPECT_EQ(game().heroColl1, 2);
    EXPECT_EQ(game().statHeroCollections, collections + 1);
}

TEST_F(HeroPulls, ButtonsOpenWithTheHighestWaveAndOnlyWhatCanBePaidIsOffered) {
    // Each value is just short of its limit: wave 59 of 60 for the third button, 9 of the 10 the
    // first one costs.
    game().statHighestWave = 59;
    game().resBps = 9;
    game().resGems = 40;
    showUnlockScreen();
    menu().clickedBuyAmtButton(3);  // as many as can be paid
    // Nothing can be paid, but the button still shows one pull and its price instead of x0, and is
    // closed.
    EXPECT_EQ(menu().buyText[0]->text, "购买 x1");
    EXPECT_EQ(menu().costText[0]->text, "10");
    EXPECT_FALSE(menu().buttonUnlock[0]->interactable);
    EXPECT_TRUE(menu().buttonUnlock[1]->activeSelf()) << "opens at wave 20";
    EXPECT_FALSE(menu().buttonUnlock[2]->activeSelf()) << "opens at wave 60";
    EXPECT_TRUE(menu().coverButton[2]->activeSelf());

    // A press on a button that cannot be paid, or a trade without the currency, does nothing.
    press(*menu().buttonUnlock[0]);
    // Long enough for the results panel to have opened if the press had started a pull.
    run(5.0f);
    EXPECT_EQ(game().resBps, 9);
    EXPECT_FALSE(towers().newTowersPanel->activeSelf());
    game().resGems = 4;
    menu().updatePanel();
    press(*menu().tradeButton1);
    EXPECT_EQ(game().resGems, 4);
    EXPECT_EQ(game().resBps, 9);

    game().statHighestWave = 60;
    // The third button takes gems: 70 for two pulls is 35 each, so 80 pays for two and leaves 10.
    game().resGems = 80;
    menu().updatePanel();
    EXPECT_TRUE(menu().buttonUnlock[2]->activeSelf());
    EXPECT_EQ(menu().buyText[2]->text, "购买 x2");
    EXPECT_EQ(menu().costText[2]->text, "70");
}

TEST_F(HeroPulls, TradesTurnGemsIntoBlueprintsAndBack) {
    game().resGems = 5;
    game().resBps = 0;
    showUnlockScreen();
    press(*menu().tradeButton1);
    EXPECT_EQ(game().resGems, 0);
    EXPECT_EQ(game().resBps, 7);
    game().resBps = 8;
    // The currency was changed behind the menu's back, so it is refreshed before the second trade
    // is pressed.
    menu().updatePanel();
    press(*menu().tradeButton2);
    EXPECT_EQ(game().resBps, 0);
    EXPECT_EQ(game().resGems, 4);
}

TEST_F(HeroPulls, ABatchPaysEachPullListsItAndIsInTheDeviceStoreAtOnce) {
    testsupport::TempDir dir;
    // Has to exist before the pull, since the forced save goes into it. Declared after dir, it is
    // also closed before the folder is deleted.
    PreferencesStore store(dir.path());
    // Exactly five pulls at 10 each, the amount chosen below, so nothing may be left over.
    game().resBps = 50;
    showUnlockScreen();
    menu().clickedBuyAmtButton(1);
    press(*menu().buttonUnlock[0]);
    ASSERT_TRUE(towers().newTowersPanel->activeSelf());
    run(4.0f);  // the reveal, then every pull at once
    NewTowersPanel& results = *NewTowersPanel::Instance;
    ASSERT_TRUE(results.summaryPanel->activeSelf());
    EXPECT_EQ(game().resBps, 0);
    EXPECT_EQ(results.summaryHeroesBoughtText->text, "5");
    int owned = 0;
    for (Tower* t : towers().listTowers) owned += t->isUnlocked ? 1 : 0;
    EXPECT_EQ(owned, 5) << "four of button 1's pools guaranteed new, the fifth new or a duplicate";
    EXPECT_GE(results.placedRows().size(), 5u);

    // The save was forced: the file on disk has the new heroes already, as a process killed
    // right now would leave it.
    PreferencesStore reopened(dir.path());
    const DecodedSaveText saved = decodeSaveText(reopened.getString(DataManager::userDataKey));
    ASSERT_TRUE(saved.ok());
    // The heroes' data is JSON text held in a string of the outer JSON, so its quotes are escaped
    // there. The pattern searched for is isUnlocked, a backslash, a quote and :true.
    EXPECT_NE(saved.json.find("isUnlocked\\\":true"), std::string::npos);
}

}  // namespace
}  // namespace hr
