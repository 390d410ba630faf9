#pragma once
// The third track of a hero's strength: tier experience, tiers, and the rarity-wide collections
// that tiers complete. Pulls and pack grants pour experience in; these rules are shared by both.

#include <string>
#include <vector>

#include "platform/Color.h"

namespace hr {

class GameManager;
class Tower;
class TowerManager;

// How a rarity (1 Common ... 8 God) is named and shown.
struct RarityLook {
    const char* label;            // "(Common)"
    Color color;                  // the label's colour
    const char* collectionName;   // "普通"
    const char* collectionBonus;  // "+5 伤害"
    int collectionPercent;        // damage per collection level, in percent
};
const RarityLook& rarityLook(int rarity);

// The six heroes of rarity 1 ... 8, owned or not.
const std::vector<Tower*>& rarityPool(const TowerManager& towers, int rarity);

// A hero's tier as its collection counts it: 0 while the hero is not owned.
int collectionTier(const Tower& hero);

// Adds `amount` of tier experience to an owned hero; true when it reached its next tier. At
// most one tier is gained per grant: the surplus counts toward the next one.
bool grantTierExp(Tower& hero, int amount);

// Run after `hero` was newly unlocked or gained a tier: when it was the last of its rarity to
// reach its tier, that rarity's collection rises one level. True when it did.
bool checkCollection(GameManager& g, const TowerManager& towers, const Tower& hero);

// The level of the collection of `rarity` (heroColl1 ... heroColl8).
int& collectionLevel(GameManager& g, int rarity);

}  // namespace hr
