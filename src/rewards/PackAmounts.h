#pragma once
// What the shop's resource packs pay: they grow with the best wave, the double speed and double
// gold perks and the skill tree's gold node. A pack pays its gems a second time as blueprints.

#include <array>

namespace hr {

class GameManager;

struct ResourcePack {
    int gold = 0;
    int gems = 0;  // and as many blueprints
    int orbs = 0;
};

// The shop's five packs, pack 1 at index 0.
std::array<ResourcePack, 5> shopPacks(const GameManager& g);
// The compact offer's pack.
ResourcePack compactOfferPack(const GameManager& g);

}  // namespace hr
