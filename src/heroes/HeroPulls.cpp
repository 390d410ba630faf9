/*
 * Holds the price and odds rules of the pull buttons and carries out one pull. A pull counts the
 * owned heroes, draws, takes the price, advances missions, then either unlocks the hero or grants
 * tier experience, and last checks the rarity's collection. Raisers are plain integers on
 * GameManager added to base shares, so they take effect on the next draw. Checking the price is
 * left to the caller, through canPay.
 */
#include "heroes/HeroPulls.h"

#include <algorithm>
#include <vector>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/HeroTiers.h"
#include "platform/Random.h"

namespace hr {

namespace {

// A draw that keeps hitting owned heroes while new ones are guaranteed stops trying after this
// many draws: shares can leave no way into the pools that still hold new heroes.
constexpr int kGuaranteeDraws = 10000;

// Columns follow PullButton: blueprints, gems, opening wave, pools from bottom to top, guarantee.
// Each row has at least one price above 0, which affordableCount relies on.
constexpr PullButton kButtons[kPullButtons] = {
    {10, 0, 0, {1, 2, 3}, 4},   {15, 0, 20, {2, 3, 4}, 3},  {0, 35, 60, {3, 4, 5}, 3},
    {60, 0, 120, {4, 5, 6}, 2}, {0, 80, 200, {5, 6, 7}, 2}, {125, 100, 300, {6, 7, 8}, 1},
};

Tower* draw(const GameManager& g, const TowerManager& towers, const PullButton& b) {
    // One roll picks the rarity, a second the hero. At the base shares of 10 and 30, rolls 0 to 9
    // give the top pool, 10 to 39 the middle and 40 to 99 the bottom. The top is tested first, so
    // raised shares eat into the bottom pool before the middle.
    const int r = Random::range(0, 100);
    const int top = topShare(g), middle = middleShare(g);
    const int rarity = r < top ? b.pools[2] : r < top + middle ? b.pools[1] : b.pools[0];
    const std::vector<Tower*>& pool = rarityPool(towers, rarity);
    return pool[static_cast<size_t>(Random::range(0, static_cast<int>(pool.size())))];
}

}  // namespace

const PullButton& pullButton(int buttonNum) {
    return kButtons[std::clamp(buttonNum, 1, kPullButtons) - 1];
}

int topShare(const GameManager& g) {
    return (g.iap2xRarerHeroes ? 20 : 10) + g.auraLvl4 + g.cardRarestHero1 + 2 * g.cardRarestHero2 +
           3 * g.cardRarestHero3 + 4 * g.cardRarestHero4 + 5 * g.cardRarestHero5 + g.artLvl9;
}

int middleShare(const GameManager& g) {
    return (g.iap2xRarerHeroes ? 60 : 30) + g.artLvl9;
}

int tierExpPerDuplicate(const GameManager& g) {
    return 5 + g.auraLvl10 + g.cardTierExp1 + g.cardTierExp2 + g.cardTierExp3 + g.cardTierExp4 +
           g.cardTierExp5;
}

bool pullButtonOpen(const GameManager& g, int buttonNum) {
    return g.statHighestWave >= pullButton(buttonNum).opensAtWave;
}

bool isTutorialPull(int buttonNum) {
    return buttonNum == 1 && DataManager::Instance && DataManager::Instance->onTutNum == 2;
}

bool canPay(const GameManager& g, int buttonNum, int count) {
    const PullButton& b = pullButton(buttonNum);
    // The products are made in 64 bits, so a large count cannot overflow and pass as affordable.
    return static_cast<long long>(b.blueprints) * count <= g.resBps &&
           static_cast<long long>(b.gems) * count <= g.resGems;
}

int affordableCount(const GameManager& g, int buttonNum) {
    const PullButton& b = pullButton(buttonNum);
    // The scarcer currency decides: button 6 with 1000 blueprints and 350 gems gives min(8, 3) =
    // 3. The result is 1 even when nothing can be paid, so it does not replace canPay.
    int count = 1 << 30;
    if (b.blueprints > 0) count = std::min(count, g.resBps / b.blueprints);
    if (b.gems > 0) count = std::min(count, g.resGems / b.gems);
    return std::max(1, count);
}

PullResult pullHero(GameManager& g, TowerManager& towers, int buttonNum) {
    const PullButton& b = pullButton(buttonNum);
    int owned = 0;
    for (int rarity : b.pools)
        for (const Tower* t : rarityPool(towers, rarity)) owned += t->isUnlocked ? 1 : 0;

    PullResult result;
    result.hero = draw(g, towers, b);
    // Ownership was counted before drawing and does not change in the loop. With 3 owned heroes
    // and a guarantee of 4 it redraws until a new one comes.
    for (int tries = 1; owned < b.guarantee && result.hero->isUnlocked && tries < kGuaranteeDraws; ++tries)
        result.hero = draw(g, towers, b);
    // The tutorial's first pull always brings the same hero, the one its next steps show.
    const bool tutorial = isTutorialPull(buttonNum);
    if (tutorial) result.hero = towers.commonTowers.front();

    if (!tutorial) {
        g.resBps -= b.blueprints;
        g.resGems -= b.gems;
    }

    Tower& hero = *result.hero;
    const int rarity = hero.subClass->rarity;
    // The thresholds stack: a hero of rarity 7 advances all three missions.
    if (rarity >= 2) g.advanceMission(1, 6);
    if (rarity >= 5) g.advanceMission(4, 4);
    if (rarity >= 7) g.advanceMission(7, 6);
    g.checkMissionCompletion();

    if (hero.isUnlocked) {
        result.tierExp = tierExpPerDuplicate(g);
        result.tierGained = grantTierExp(hero, result.tierExp);
        if (result.tierGained) {
            g.advanceMission(7, 4);
            g.statHeroTiers += 1;
        }
    } else {
        result.isNew = true;
        hero.isUnlocked = true;
        hero.tierLevel = 1;
        g.statHeroesUnlocked += 1;
    }
    // Must follow the unlock or the tier grant, because the check compares the hero's new tier
    // with the rest of its rarity.
    if (result.isNew || result.tierGained) result.collectionCompleted = checkCollection(g, towers, hero);
    g.checkMissionCompletion();
    return result;
}

}  // namespace hr
