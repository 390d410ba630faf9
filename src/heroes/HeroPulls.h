#pragma once
// Hero pulls: the six pull buttons of the unlock screen, each drawing from three neighbouring
// rarity pools at the game's rarity shares, with new heroes guaranteed while few of the
// button's heroes are owned. Every draw comes from the game's seeded generator, so a seed
// replays the pulls.

namespace hr {

class GameManager;
class Tower;
class TowerManager;

struct PullButton {
    int blueprints = 0;  // price per hero
    int gems = 0;
    int opensAtWave = 0;  // statHighestWave from which the button is offered
    int pools[3] = {};    // bottom, middle, top rarity
    int guarantee = 0;    // while fewer of the pools' heroes are owned, only new heroes come
};
inline constexpr int kPullButtons = 6;
// Button 1 ... 6.
const PullButton& pullButton(int buttonNum);

// The shares in percent of the top and middle pools, with every raiser applied (an aura, the
// rarest-hero cards, an artifact, the rarer-heroes perk); the bottom pool takes the rest.
int topShare(const GameManager& g);
int middleShare(const GameManager& g);
// Tier experience a duplicate brings.
int tierExpPerDuplicate(const GameManager& g);

bool pullButtonOpen(const GameManager& g, int buttonNum);
// The tutorial's first pull (button 1 while it asks for a hero): the tutorial pays for it, as a
// new player holds no blueprints yet.
bool isTutorialPull(int buttonNum);
// Whether the player holds the price of `count` heroes of the button.
bool canPay(const GameManager& g, int buttonNum, int count);
// How many heroes of the button the player can pay for, at least 1.
int affordableCount(const GameManager& g, int buttonNum);

struct PullResult {
    Tower* hero = nullptr;
    bool isNew = false;
    int tierExp = 0;  // what a duplicate brought
    bool tierGained = false;
    bool collectionCompleted = false;
};

// One pull of button `buttonNum`: draws a hero, pays one unit of the price, unlocks the hero or
// turns the duplicate into tier experience, counts statistics and missions.
PullResult pullHero(GameManager& g, TowerManager& towers, int buttonNum);

}  // namespace hr
