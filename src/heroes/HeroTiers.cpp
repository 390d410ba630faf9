/*
 * Keeps the rules of tiers and collections and the tables that turn a rarity into its look, its
 * heroes and its collection level. A pull grants experience first and then checks the collection,
 * which rises when the slowest hero of the rarity catches up. The tables clamp the rarity to 1 to
 * 8, so 0 reads as Common and 12 as God.
 */
#include "heroes/HeroTiers.h"

#include <algorithm>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "ui/UIManager.h"

namespace hr {

const RarityLook& rarityLook(int rarity) {
    static const RarityLook looks[8] = {
        {"(Common)", UIManager::colorCommon, "普通", "+5 伤害", 5},
        {"(Uncommon)", UIManager::colorUncommon, "不同寻常", "+10 伤害", 10},
        {"(Rare)", UIManager::colorRare, "稀有", "+15 伤害", 15},
        {"(Ultra-Rare)", UIManager::colorUltra, "极其稀有", "+20 伤害", 20},
        {"(Legendary)", UIManager::colorLegendary, "传说", "+25 伤害", 25},
        {"(Mythic)", UIManager::colorMythic, "神话的", "+30 伤害", 30},
        {"(Celestial)", UIManager::colorCelestial, "天神", "+35 伤害", 35},
        {"(God)", UIManager::colorBlack, "神", "+75 伤害", 75},
    };
    return looks[std::clamp(rarity, 1, 8) - 1];
}

const std::vector<Tower*>& rarityPool(const TowerManager& t, int rarity) {
    const std::vector<Tower*>* pools[8] = {&t.commonTowers,    &t.uncommonTowers,  &t.rareTowers,
                                           &t.ultrarareTowers, &t.legendaryTowers, &t.mythicTowers,
                                           &t.celestialTowers, &t.godTowers};
    return *pools[std::clamp(rarity, 1, 8) - 1];
}

int collectionTier(const Tower& hero) {
    return hero.isUnlocked ? hero.tierLevel : 0;
}

bool grantTierExp(Tower& hero, int amount) {
    hero.currTierAmt += amount;
    // Experience is a running total that is not reset, and thresholds grow with the tier: 5
    // reaches tier 2, then 5 + 10 = 15 reaches tier 3, then 30. A grant of 50 to a new hero still
    // gives only tier 2; the next grant gives tier 3.
    if (hero.currTierAmt < hero.nextTierAmt) return false;
    hero.tierLevel += 1;
    hero.lastTierAmt = hero.nextTierAmt;
    hero.nextTierAmt += 5 * hero.tierLevel;
    return true;
}

int& collectionLevel(GameManager& g, int rarity) {
    int* levels[8] = {&g.heroColl1, &g.heroColl2, &g.heroColl3, &g.heroColl4,
                      &g.heroColl5, &g.heroColl6, &g.heroColl7, &g.heroColl8};
    return *levels[std::clamp(rarity, 1, 8) - 1];
}

bool checkCollection(GameManager& g, const TowerManager& towers, const Tower& hero) {
    const int rarity = hero.subClass->rarity;
    int lowest = 999;
    for (const Tower* t : rarityPool(towers, rarity)) lowest = std::min(lowest, collectionTier(*t));
    // Equal means nobody is behind the hero. If it reaches tier 2 while another is at 1, the
    // lowest is 1 and nothing rises. An empty pool leaves 999, which ends the same way.
    if (lowest != collectionTier(hero)) return false;
    collectionLevel(g, rarity) += 1;
    g.statHeroCollections += 1;
    return true;
}

}  // namespace hr
