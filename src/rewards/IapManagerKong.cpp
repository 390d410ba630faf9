/*
 * Turns a product identifier into its rewards and the bookkeeping around them. grant stores the
 * identifier in savePurchaseId and calls the success handler, which opens the result dialog, lets
 * applyGrant change the game state and, on a match, updates the spend statistics. The handler then
 * refreshes the panels, saves and clears the identifier. The spend table and the branches of
 * applyGrant are separate lists, so a new product needs an entry in both; one missing from the
 * table is granted with a spend of 0.
 */
#include "rewards/IapManagerKong.h"

#include <vector>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "core/Tower.h"
#include "heroes/HeroTiers.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElement.h"
#include "rewards/AdIapPanel.h"
#include "rewards/IapPanel.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

using K = IapManagerKong;

// Holds a reference, not a copy, so an entry may only name a string that outlives the table, such
// as the static identifiers of IapManagerKong.
struct CatalogueEntry {
    const std::string& identifier;
    int spendValue;
};

// In the order a grant compares them: the first match applies.
const std::vector<CatalogueEntry>& catalogue() {
    static const std::vector<CatalogueEntry> entries = {
        {K::iap2xGameSpeed, 5}, {K::iap2xGoldDrop, 5},  {K::iap2xHeroDamage, 5}, {K::iap2xRarerHeroes, 5},
        {K::iapRes2, 1},        {K::iapRes3, 2},        {K::iapRes4, 5},         {K::iapRes5, 10},
        {K::iapRes6, 20},       {K::iapTournBoost, 2},  {K::iapStarterPack, 3},  {K::iapProPack, 10},
        {K::iapEpicPack, 20},   {K::iapOfflinePerk, 5}, {K::iapSlayerBundle, 8}, {K::iapProgressBundle, 8},
        {K::iapBountyKeys1, 1}, {K::iapBountyKeys2, 3}, {K::iapBountyKeys3, 8},
    };
    return entries;
}

void addGems(GameManager& g, int amount) {
    g.resGems = wrapAdd(g.resGems, amount);
}

// Gold, blueprints and gems of a pack or bundle.
void addResources(GameManager& g, int gold, int blueprints, int gems) {
    g.resGold = addGoldPayout(g.resGold, gold);
    g.resBps = wrapAdd(g.resBps, blueprints);
    addGems(g, gems);
}

// The gem amount is passed twice because a pack pays equal blueprints and gems: a pack of 50 gems
// adds 50 to each.
void addPack(GameManager& g, const ResourcePack& pack) {
    addResources(g, pack.gold, pack.gems, pack.gems);
    g.resOrbs = wrapAdd(g.resOrbs, pack.orbs);
}

// Five shards to a hero: an owned one gains tier experience, a locked one is unlocked at tier 1.
void heroShards(GameManager& g, Tower* hero) {
    TowerManager* towers = TowerManager::Instance;
    if (!hero || !towers) return;
    bool changed = false;
    if (hero->isUnlocked) {
        changed = grantTierExp(*hero, 5);
    } else {
        hero->isUnlocked = true;
        hero->tierLevel = 1;
        g.statHeroesUnlocked += 1;
        changed = true;
    }
    // The collection is checked only after an unlock or when grantTierExp reports a change.
    if (changed) checkCollection(g, *towers, *hero);
}

// Resources are paid before the heroes are looked at, so a null hero costs the player only that
// hero's shards.
void heroPack(GameManager& g, UIManager* ui, int gold, int bpsAndGems, GameObject* offerButton, Tower* first,
              Tower* second) {
    addResources(g, gold, bpsAndGems, bpsAndGems);
    if (ui) show(ui->packPanelMain, false);
    show(offerButton, false);
    heroShards(g, first);
    heroShards(g, second);
}

// Without a shop panel the result is a default ResourcePack, and the grant still counts as
// successful.
ResourcePack shopPack(const IapPanel* panel, int packNum) {
    return panel ? panel->pack(packNum) : ResourcePack{};
}

}  // namespace

int IapManagerKong::spendValue(const std::string& identifier) {
    for (const CatalogueEntry& e : catalogue())
        if (e.identifier == identifier) return e.spendValue;
    return 0;
}

void IapManagerKong::awake() {
    // Set here and not in a constructor, so grant refuses identifiers until awake has run.
    Instance = this;
    gameObject->name = "IapManagerKong";
}

void IapManagerKong::onDestroy() {
    // A newer instance that has already taken over must not be cleared by the old one's
    // destruction.
    if (Instance == this) Instance = nullptr;
    // Whatever the host answers later belongs to a game that has gone.
    SendMsgAndroidUtil::forgetPendingVideos();
}

void IapManagerKong::grant(const std::string& identifier) {
    if (!Instance) {
        Log::error("reward granted with no reward catalogue in the scene: " + identifier);
        return;
    }
    // The handler takes no product argument of its own, so the identifier has to be in place
    // before the call.
    Instance->savePurchaseId = identifier;
    Instance->OnKongregatePurchaseResultSuccess("");
}

void IapManagerKong::OnKongregatePurchaseResultSuccess(const std::string& /*ignored*/) {
    GameManager* game = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (SoundManager::Instance) SoundManager::Instance->playReward();
    Log::info("purchase success");
    if (ui) {
        show(ui->iapBlackBg, true);
        show(ui->iapSuccessful, true);
        show(ui->iapPurchasing, false);
        show(ui->iapFailed, false);
    }

    // The grant and its bookkeeping all use this copy, so a callback run by applyGrant can't
    // change which product is counted.
    const std::string identifier = savePurchaseId;
    if (game && applyGrant(identifier)) {
        const int spend = spendValue(identifier);
        // Both totals rise by the table's value, for example 8 for the slayer bundle.
        game->statMoneySpent = wrapAdd(game->statMoneySpent, spend);
        game->leadMoneyDaily = wrapAdd(game->leadMoneyDaily, spend);
        grantsById[identifier] += 1;
    } else {
        Log::error("no reward catalogue entry has the identifier \"" + identifier + "\"");
        grantsById[""] += 1;
    }

    // Refreshing comes after the grant so that covers show the new ownership. It may also change
    // the packs' stored amounts, which by then have been paid as last displayed.
    if (iapPanel) iapPanel->updatePanel();
    if (adIapPanel) adIapPanel->updatePanel();
    if (ui) ui->updateResourcePanel();
    // Saving comes after the rewards and statistics, so that both are in the saved state.
    if (DataManager::Instance) DataManager::Instance->saveData(true);
    savePurchaseId = "";
}

// Dereferences GameManager::Instance unchecked, so the caller must test it first. A false result
// means that no branch ran and nothing was changed.
bool IapManagerKong::applyGrant(const std::string& id) {
    GameManager& g = *GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    TowerManager* tm = TowerManager::Instance;
    if (id == iap2xGameSpeed) {
        g.iap2xGameSpeed = true;
        g.settings2xSpeed = 2;
    } else if (id == iap2xGoldDrop) {
        g.iap2xGoldDrop = true;
        addGems(g, 100);
    } else if (id == iap2xHeroDamage) {
        g.iap2xHeroDamage = true;
        addGems(g, 100);
    } else if (id == iap2xRarerHeroes) {
        g.iap2xRarerHeroes = true;
        addGems(g, 200);
    } else if (id == iapRes2) {
        addPack(g, shopPack(iapPanel, 1));
    } else if (id == iapRes3) {
        // This product is offered on two screens, each with its own stored amounts. The visible
        // shop takes precedence, then the compact offer; if there is no compact offer, the shop's
        // pack 2 is used even while hidden.
        const bool shopShowing = iapPanel && iapPanel->isShowing();
        addPack(g, shopShowing || !adIapPanel ? shopPack(iapPanel, 2) : adIapPanel->pack());
    } else if (id == iapRes4) {
        addPack(g, shopPack(iapPanel, 3));
    } else if (id == iapRes5) {
        addPack(g, shopPack(iapPanel, 4));
    } else if (id == iapRes6) {
        addPack(g, shopPack(iapPanel, 5));
    } else if (id == iapTournBoost) {
        g.iapTournBoost = true;
        if (ui) show(ui->tournBoostPanel, false);
        if (updateTournamentButtons) updateTournamentButtons();
    } else if (id == iapStarterPack) {
        g.iapStarterPack = true;
        heroPack(g, ui, 5000, 150, ui ? ui->packStarterButton : nullptr, tm ? tm->ranger : nullptr,
                 tm ? tm->assassin : nullptr);
    } else if (id == iapProPack) {
        g.iapProPack = true;
        heroPack(g, ui, 30000, 500, ui ? ui->packProButton : nullptr, tm ? tm->necromancer : nullptr,
                 tm ? tm->warden : nullptr);
    } else if (id == iapEpicPack) {
        g.iapEpicPack = true;
        heroPack(g, ui, 100000, 1000, ui ? ui->packEpicButton : nullptr, tm ? tm->godOfPrecision : nullptr,
                 tm ? tm->godOfWar : nullptr);
    } else if (id == iapOfflinePerk) {
        // Must be set before doOfflineGold runs, because that method chooses the panel to show by
        // this flag.
        g.iapOfflineGold = true;
        if (ui) {
            // Only an offline reward still waiting is worked out again with the perk: one already
            // collected is not paid a second time.
            const bool waiting = shown(ui->offGoldNoIap) || shown(ui->offGoldYesIap);
            // Visibility is read into waiting before these calls hide both panels. doOfflineGold
            // then reopens the perk version with a new amount, which is paid only on collection.
            show(ui->offGoldNoIap, false);
            show(ui->offGoldYesIap, false);
            if (waiting) ui->doOfflineGold(ui->saveOfflineTimeAmt);
        }
    } else if (id == iapSlayerBundle) {
        // Sets both single perks as well as the bundle's own flag, so the perks' separate offers
        // are covered too. The gems are the bundle's own 250, not the 100 + 100 of the single
        // grants.
        g.iapSlayerBundle = g.iap2xHeroDamage = g.iap2xGoldDrop = true;
        addGems(g, 250);
    } else if (id == iapProgressBundle) {
        g.iapProgressBundle = g.iap2xGameSpeed = true;
        g.settings2xSpeed = 2;
        g.iap2xRarerHeroes = true;
        addGems(g, 250);
    } else if (id == iapBountyKeys1 || id == iapBountyKeys2 || id == iapBountyKeys3) {
        // The second key product, for example, fails the first test, matches the second and adds
        // 50 to resSps.
        g.resSps = wrapAdd(g.resSps, id == iapBountyKeys1 ? 10 : id == iapBountyKeys2 ? 50 : 150);
        if (updateSkillTree) updateSkillTree();
    } else {
        return false;
    }
    return true;
}

}  // namespace hr
