#pragma once
// Plays the game without a person: builds every owned hero on a free slot, buys the cheapest
// affordable hero level or milestone, and takes the way on after a defeat (the new player's
// restart, otherwise a continue). Used by the headless runner, tests and benchmarks.

#include "platform/scene/Component.h"

namespace hr {

class AutoPlayer : public Component {
public:
    // Real seconds between decisions; a person does not act every frame either.
    float decisionInterval = 0.5f;

    void update() override;

private:
    void buildOwnedHeroes();
    void buyUpgrades();
    void handleDefeat();

    float sinceDecision = 0;
};

}  // namespace hr
