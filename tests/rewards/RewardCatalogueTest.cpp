// The reward catalogue: what each identifier grants, exactly, read as the change of the saved game
// state; unknown identifiers; the pack amounts; the hero shards of the hero packs.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/AdIapPanel.h"
#include "rewards/IapManagerKong.h"
#include "rewards/IapPanel.h"
#include "rewards/PackAmounts.h"
#include "support/GameFixture.h"
#include "ui/MainMenu.h"

namespace hr {
namespace {

using Changes = std::map<std::string, std::string>;

// Checks what a reward identifier grants by comparing the saved game state before and after, so
// that an unexpected extra change fails just like a missing one. IapManagerKong::grant does the
// work and takes the resource packs from the shop panel or the compact offer's panel, which keep
// the amounts of their last updatePanel. The best wave must therefore be set before the panels are
// refreshed, as SetUp does. Later tests cover the pack amounts themselves, an offline reward still
// waiting when its perk arrives, and the heroes, shards and offers of the hero packs.
class RewardCatalogue : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A starting sum other than zero shows that packs add to the gold held instead of
        // replacing it.
        game().resGold = 1000;
        game().statHighestWave = 1000;  // a = 2, b = 4, c = 2
        IapPanel::Instance->updatePanel();
        AdIapPanel::Instance->updatePanel();
    }

    // Every saved field of the game state and the heroes, by name.
    std::map<std::string, nlohmann::json> snapshot() {
        std::map<std::string, nlohmann::json> fields;
        const nlohmann::json state = nlohmann::json::parse(game().saveData());
        for (auto it = state.begin(); it != state.end(); ++it) fields[it.key()] = *it;
        for (const Tower* t : towers().listTowers) {
            const nlohmann::json hero = nlohmann::json::parse(t->saveData());
            // The hero's name goes in front because heroes share their field names; without it one
            // hero's `isUnlocked` would overwrite another's in the map.
            for (auto it = hero.begin(); it != hero.end(); ++it)
                fields[t->subClass->towerName + "." + it.key()] = *it;
        }
        return fields;
    }

    // What granting `identifier` changed: field -> its new value.
    Changes grant(const std::string& identifier) {
        const auto before = snapshot();
        IapManagerKong::grant(identifier);
        const auto after = snapshot();
        Changes changes;
        // at() throws for a field missing from the first snapshot, so a grant may change values
        // but not bring in new field names. dump() gives the JSON text, which is why the tables
        // write "true" and "4" as strings.
        for (const auto& [key, value] : after)
            if (before.at(key) != value) changes[key] = value.dump();
        return changes;
    }

    // Prints the changes in the form of the table's own rows, so a failure can be compared with
    // the expected entry directly.
    static std::string str(const Changes& c) {
        std::string s;
        for (const auto& [k, v] : c) s += "{\"" + k + "\", \"" + v + "\"}, ";
        return s;
    }
};

// The changes hold new totals, not increases: with 1000 gold at the start, a pack of 800 is listed
// as "1800". A field that keeps its value must not be listed.
struct GrantCase {
    const char* identifier;
    Changes changes;
};

class EveryIdentifier : public RewardCatalogue, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(EveryIdentifier, GrantsExactlyItsEntryAndItsSpendValue) {
    const Changes changes = grant(GetParam().identifier);
    EXPECT_EQ(changes, GetParam().changes) << str(changes);
    // The identifier of the purchase in progress has to be cleared once the grant is done.
    EXPECT_EQ(IapManagerKong::Instance->savePurchaseId, "");
}

// Each case starts from a fresh game, so totals do not build up from row to row. A bundle sets its
// perks' flags without their own gems or spend value: the slayer bundle gives 250 gems and counts
// 8, not another 100 gems and 5 for each of its two perks. Each hero pack unlocks two heroes,
// which brings the count of unlocked ones to 4.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, EveryIdentifier,
    ::testing::Values(
        GrantCase{"qeld.2xgamespeed",
                  {{"iap2xGameSpeed", "true"},
                   {"settings2xSpeed", "2"},
                   {"statMoneySpent", "5"},
                   {"leadMoneyDaily", "5"}}},
        GrantCase{"qeld.2xgolddrop",
                  {{"iap2xGoldDrop", "true"},
                   {"resGems", "100"},
                   {"statMoneySpent", "5"},
                   {"leadMoneyDaily", "5"}}},
        GrantCase{"qeld.2xherodamage",
                  {{"iap2xHeroDamage", "true"},
                   {"resGems", "100"},
                   {"statMoneySpent", "5"},
                   {"leadMoneyDaily", "5"}}},
        GrantCase{"qeld.2xrarerheroes",
                  {{"iap2xRarerHeroes", "true"},
                   {"resGems", "200"},
                   {"statMoneySpent", "5"},
                   {"leadMoneyDaily", "5"}}},
        // The packs pay the shop's amounts at best wave 1000: gold 4 x 200 ..., gems and orbs 2 x 2 ...
        GrantCase{"qeld.res2",
                  {{"resGold", "1800"},
                   {"resBps", "4"},
                   {"resGems", "4"},
                   {"resOrbs", "4"},
                   {"statMoneySpent", "1"},
                   {"leadMoneyDaily", "1"}}},
        // With the shop not showing, the compact offer's pack: 4 x 50000 gold, 2 x 500 gems, 2 x 500 orbs.
        GrantCase{"qeld.res3",
                  {{"resGold", "201000"},
                   {"resBps", "1000"},
                   {"resGems", "1000"},
                   {"resOrbs", "1000"},
                   {"statMoneySpent", "2"},
                   {"leadMoneyDaily", "2"}}},
        GrantCase{"qeld.res4",
                  {{"resGold", "6000"},
                   {"resBps", "24"},
                   {"resGems", "24"},
                   {"resOrbs", "24"},
                   {"statMoneySpent", "5"},
                   {"leadMoneyDaily", "5"}}},
        GrantCase{"qeld.res5",
                  {{"resGold", "17000"},
                   {"resBps", "80"},
                   {"resGems", "80"},
                   {"resOrbs", "80"},
                   {"statMoneySpent", "10"},
                   {"leadMoneyDaily", "10"}}},
        GrantCase{"qeld.res6",
                  {{"resGold", "41000"},
                   {"resBps", "200"},
                   {"resGems", "200"},
                   {"resOrbs", "200"},
                   {"statMoneySpent", "20"},
                   {"leadMoneyDaily", "20"}}},
        GrantCase{"qeld.tournboost",
                  {{"iapTournBoost", "true"}, {"statMoneySpent", "2"}, {"leadMoneyDaily", "2"}}},
        // Both heroes of a pack locked, and their rarities' other heroes too: unlocked at tier 1,
        // no collection rises.
        GrantCase{"qeld.starterpack",
                  {{"iapStarterPack", "true"},
                   {"resGold", "6000"},
                   {"resBps", "150"},
                   {"resGems", "150"},
                   {"游侠.isUnlocked", "true"},
                   {"刺客.isUnlocked", "true"},
                   {"statHeroesUnlocked", "4"},
                   {"statMoneySpent", "3"},
                   {"leadMoneyDaily", "3"}}},
        GrantCase{"qeld.propack",
                  {{"iapProPack", "true"},
                   {"resGold", "31000"},
                   {"resBps", "500"},
                   {"resGems", "500"},
                   {"死灵法师.isUnlocked", "true"},
                   {"守望者.isUnlocked", "true"},
                   {"statHeroesUnlocked", "4"},
                   {"statMoneySpent", "10"},
                   {"leadMoneyDaily", "10"}}},
        GrantCase{"qeld.epicpack",
                  {{"iapEpicPack", "true"},
                   {"resGold", "101000"},
                   {"resBps", "1000"},
                   {"resGems", "1000"},
                   {"精准之神.isUnlocked", "true"},
                   {"战争之神.isUnlocked", "true"},
                   {"statHeroesUnlocked", "4"},
                   {"statMoneySpent", "20"},
                   {"leadMoneyDaily", "20"}}},
        GrantCase{"qeld.offlineperk",
                  {{"iapOfflineGold", "true"}, {"statMoneySpent", "5"}, {"leadMoneyDaily", "5"}}},
        GrantCase{"qeld.slayerbundle",
                  {{"iapSlayerBundle", "true"},
                   {"iap2xHeroDamage", "true"},
                   {"iap2xGoldDrop", "true"},
                   {"resGems", "250"},
                   {"statMoneySpent", "8"},
                   {"leadMoneyDaily", "8"}}},
        GrantCase{"qeld.progressbundle",
                  {{"iapProgressBundle", "true"},
                   {"iap2xGameSpeed", "true"},
                   {"settings2xSpeed", "2"},
                   {"iap2xRarerHeroes", "true"},
                   {"resGems", "250"},
                   {"statMoneySpent", "8"},
                   {"leadMoneyDaily", "8"}}},
        GrantCase{"qeld.bountykeys1", {{"resSps", "10"}, {"statMoneySpent", "1"}, {"leadMoneyDaily", "1"}}},
        GrantCase{"qeld.bountykeys2", {{"resSps", "50"}, {"statMoneySpent", "3"}, {"leadMoneyDaily", "3"}}},
        GrantCase{"qeld.bountykeys3", {{"resSps", "150"}, {"statMoneySpent", "8"}, {"leadMoneyDaily", "8"}}}),
    [](const ::testing::TestParamInfo<GrantCase>& p) {
        std::string name = p.param.identifier;
        // Test names may hold only letters, digits and underscores, so "qeld.res2" becomes
        // "qeld_res2". Names must also differ, so two identifiers that vary only in punctuation
        // would clash. The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(RewardCatalogue, AnUnknownIdentifierGrantsNothingButStillRefreshesSavesAndClears) {
    for (const char* identifier : {"qeld.res1", "qeld.nothing", ""}) {
        // A new capture for each identifier, so that messages of an earlier round cannot satisfy
        // the checks.
        LogCapture log;
        // Set before grant() takes its first snapshot, so the new wave does not appear among the
        // changes.
        game().statHighestWave = 3500;  // the shop shows the old amounts until its next refresh
        const Changes changes = grant(identifier);
        EXPECT_EQ(changes, Changes{}) << identifier << ": " << str(changes);
        EXPECT_TRUE(log.containsError("no reward catalogue entry")) << identifier;
        EXPECT_TRUE(log.contains("saved data (local)")) << identifier;
        EXPECT_EQ(IapManagerKong::Instance->savePurchaseId, "");
        // Compares the panel with amounts worked out afresh for wave 3500; a panel that was not
        // refreshed would still hold the 800 of wave 1000.
        EXPECT_EQ(IapPanel::Instance->resGold[0], shopPacks(game())[0].gold) << "the shop was refreshed";
        EXPECT_TRUE(ui().iapSuccessful->activeInHierarchy());
        game().statHighestWave = 1000;
        // Puts the panel back to the amounts of wave 1000. Otherwise the next round would begin
        // with those of wave 3500 and its refresh check would pass without a refresh.
        IapPanel::Instance->updatePanel();
    }
}

TEST_F(RewardCatalogue, AGrantTwiceSetsTheSameFlagsAndAddsItsSpendValueAgain) {
    grant("qeld.2xgamespeed");
    // The flag and the speed setting already have their values, so they drop out of the changes;
    // only the two spend totals move, from 5 to 10.
    EXPECT_EQ(grant("qeld.2xgamespeed"), (Changes{{"statMoneySpent", "10"}, {"leadMoneyDaily", "10"}}));
}

TEST_F(RewardCatalogue, TheThirdPackComesFromTheShopWhileItShows) {
    MainMenu::Instance->openMainMenu();
    MainMenu::Instance->clickedMenuHeaderButton(MainMenu::Instance->mainMenuButtons[5]);
    frame();
    // Without this the test could end up reading the compact offer's pack, which is the source
    // while the shop is not showing.
    ASSERT_TRUE(IapPanel::Instance->isShowing());
    // The same identifier gives 201000 in the table above, where the shop is closed and the
    // compact offer's 4 x 50000 is paid.
    EXPECT_EQ(grant("qeld.res3").at("resGold"), "3000") << "1000 + 4 x 500";
}

// The five places of each array are the shop's packs in the order of "qeld.res2" to "qeld.res6";
// `compact` is the single pack of the other panel.
struct PackCase {
    int wave;
    bool speed, goldDrop;
    int tree6;
    std::array<int, 5> gold, gems, orbs;
    ResourcePack compact;
};

class PackAmountsAt : public RewardCatalogue, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackAmountsAt, FollowTheBestWaveThePerksAndTheGoldNode) {
    const PackCase& c = GetParam();
    game().statHighestWave = c.wave;
    game().iap2xGameSpeed = c.speed;
    game().iap2xGoldDrop = c.goldDrop;
    game().generalTree6 = c.tree6;
    // The panels work out their amounts here, so the wave, perks and gold node must all be set by
    // now.
    IapPanel::Instance->updatePanel();
    AdIapPanel::Instance->updatePanel();
    EXPECT_EQ(IapPanel::Instance->resGold, c.gold);
    EXPECT_EQ(IapPanel::Instance->resGems, c.gems);
    EXPECT_EQ(IapPanel::Instance->resOrbs, c.orbs);
    EXPECT_EQ(IapPanel::Instance->goldTexts[4]->text, "+" + formatNumber(c.gold[4], NumberForm::N0));
    // The bps amount has no array of its own in this check: it equals the gems of the same pack.
    EXPECT_EQ(IapPanel::Instance->bpsTexts[0]->text, "+" + formatNumber(c.gems[0], NumberForm::N0));
    const ResourcePack compact = AdIapPanel::Instance->pack();
    EXPECT_EQ(compact.gold, c.compact.gold);
    EXPECT_EQ(compact.gems, c.compact.gems);
    EXPECT_EQ(compact.orbs, c.compact.orbs);
}

// Gold is the base times b, gems the base times a and orbs the base times c. For the first pack at
// wave 3500 that is 200 x 192 = 38400, 2 x 24 = 48 and 2 x 8 = 16; the compact pack uses the same
// factors on 50000, 500 and 500. At wave 1000 a and c are both 2, so only the last case can tell a
// swap of gems and orbs.
INSTANTIATE_TEST_SUITE_P(Waves, PackAmountsAt,
                         ::testing::Values(
                             // a = 1, b = 1, c = 1
                             PackCase{10,
                                      false,
                                      false,
                                      0,
                                      {200, 500, 1250, 4000, 10000},
                                      {2, 5, 12, 40, 100},
                                      {2, 5, 12, 40, 100},
                                      {50000, 500, 500}},
                             // a = 2, b = 4, c = 2
                             PackCase{1000,
                                      false,
                                      false,
                                      0,
                                      {800, 2000, 5000, 16000, 40000},
                                      {4, 10, 24, 80, 200},
                                      {4, 10, 24, 80, 200},
                                      {200000, 1000, 1000}},
                             // b = 2 x 2 x 2 x 2 x 2 x 3 x 2 = 192, a = 2 x 2 x 2 x 3 = 24, c = 2 x 2 x 2 = 8
                             PackCase{3500,
                                      true,
                                      true,
                                      1,
                                      {38400, 96000, 240000, 768000, 1920000},
                                      {48, 120, 288, 960, 2400},
                                      {16, 40, 96, 320, 800},
                                      {9600000, 12000, 4000}}));

TEST_F(RewardCatalogue, TheOfflinePerkPaysAWaitingOfflineRewardInFullButNotOneCollected) {
    const int tenHours = 10 * 3600;
    ui().doOfflineGold(tenHours);
    ASSERT_TRUE(ui().offGoldNoIap->activeSelf());
    // Copied now because the grant overwrites the kept amount with the uncapped one.
    const int capped = ui().saveOfflineGoldAmt;
    grant("qeld.offlineperk");
    EXPECT_TRUE(ui().offGoldYesIap->activeSelf());
    EXPECT_FALSE(ui().offGoldNoIap->activeSelf());
    // The capped amount is the rate per minute times 240, so dividing first is exact and gives the
    // rate; times 600 minutes it is the full pay for ten hours.
    EXPECT_EQ(ui().saveOfflineGoldAmt, capped / 240 * 600) << "600 minutes instead of 240";
    ui().clickedOfflineCollectButton();
    const int gold = game().resGold;

    // Takes the perk away again so that the second grant really turns it on. The reward has been
    // collected by now, so no view may open and the gold must stay as it was.
    game().iapOfflineGold = false;
    grant("qeld.offlineperk");
    EXPECT_FALSE(ui().offGoldYesIap->activeSelf()) << "nothing left to collect";
    EXPECT_EQ(game().resGold, gold);
}

// These tests write hero fields directly and then grant a pack, so that one hero is the last to
// hold its rarity's collection back.
class HeroPackShards : public RewardCatalogue {
  protected:
    // Every hero of the ranger's rarity owned at `tier`, the ranger as given.
    void ultraRaresAtTier(int tier) {
        for (Tower* t : towers().ultrarareTowers) {
            t->isUnlocked = true;
            t->tierLevel = tier;
        }
    }
};

TEST_F(HeroPackShards, ALockedRangerIsUnlockedAtTierOneAndCompletesItsCollection) {
    ultraRaresAtTier(1);
    Tower& ranger = *towers().ranger;
    // Must come after ultraRaresAtTier, which unlocks the ranger together with the others.
    ranger.isUnlocked = false;
    // Taken before the grant, because `ranger` refers to the living hero and its fields change
    // with it.
    const int shardsBefore = ranger.currTierAmt;
    const Changes changes = grant("qeld.starterpack");
    EXPECT_TRUE(ranger.isUnlocked);
    EXPECT_EQ(ranger.tierLevel, 1);
    EXPECT_EQ(ranger.currTierAmt, shardsBefore) << "no shards added";
    // With the others owned at tier 1, the ranger's unlocking is the last step the collection was
    // waiting for. In the plain table the rest of the rarity is locked too, so no collection
    // appears there.
    EXPECT_EQ(changes.at("heroColl4"), "1");
    EXPECT_EQ(changes.at("statHeroCollections"), "1");
}

TEST_F(HeroPackShards, AnOwnedRangerGainsFiveShardsAndATier) {
    ultraRaresAtTier(3);
    Tower& ranger = *towers().ranger;
    ranger.tierLevel = 2;
    // 8 shards lie between the bounds 5 and 10. Five more make 13, which passes 10 and lifts the
    // ranger to tier 3; the shards are not reset, and the bounds move on to 10 and 25. Since 13 is
    // below 25, it stays at one tier gained.
    ranger.currTierAmt = 8;
    ranger.lastTierAmt = 5;
    ranger.nextTierAmt = 10;
    const Changes changes = grant("qeld.starterpack");
    EXPECT_EQ(ranger.currTierAmt, 13);
    EXPECT_EQ(ranger.tierLevel, 3);
    EXPECT_EQ(ranger.lastTierAmt, 10);
    EXPECT_EQ(ranger.nextTierAmt, 25);
    EXPECT_EQ(changes.at("heroColl4"), "1") << "the ranger was the last of its rarity below tier 3";
}

TEST_F(HeroPackShards, AHeroPackHidesItsOfferAndThePackScreen) {
    // The button is shown on purpose, since a button hidden from the start would pass the check
    // below without the grant doing anything.
    show(ui().packProButton, true);
    ui().clickedPackButton(1);
    // Confirms that the pack screen is open first; otherwise its being closed at the end would
    // prove nothing.
    ASSERT_TRUE(ui().packPanelMain->activeSelf());
    grant("qeld.propack");
    EXPECT_FALSE(ui().packProButton->activeSelf());
    EXPECT_FALSE(ui().packPanelMain->activeSelf());
}

}  // namespace
}  // namespace hr
