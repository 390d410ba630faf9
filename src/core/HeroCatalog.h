#pragma once
// The authored roster: the 51 hero definitions in save-record order, the heroes a new player
// owns, and the heroes that packs and offers grant by name.

#include <map>
#include <string>
#include <vector>

#include "core/TowerSubClass.h"

namespace hr {

struct HeroDefinition {
    TowerSubClass subClass;
    int attPriority = 0;  // the targeting rule the hero's record starts with
};

struct HeroCatalog {
    static constexpr int heroCount = 51;

    std::vector<HeroDefinition> heroes;  // index = the hero's slot in the save record
    std::vector<int> startUnlocked;     // towerIDs
    std::map<std::string, int> registry;  // "ranger", "assassin", ... -> towerID

    // Index of the hero with `towerID`, or -1.
    int indexOf(int towerID) const;

    // Reads and checks content/heroes.json; throws ContentError naming the entry at fault.
    static HeroCatalog load();
    // The catalog read once and kept for the life of the program.
    static const HeroCatalog& shared();
};

}  // namespace hr
