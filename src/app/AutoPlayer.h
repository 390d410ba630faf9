#pragma once
// Plays the game without a person: first a new player's tutorial, by tapping what each step
// points to; then builds every owned hero on a free slot, buys the cheapest
// affordable hero level, milestone or power-spell level, spends its gems on research, keeps the
// best learnt spells in the skill bar and fires each one when it is ready during a wave, and
// pulls heroes with its blueprints and keeps its strongest on the field (AutoPlayerHeroes.cpp), and
// takes the way on after a defeat (the new player's restart, otherwise a continue), asks for
// the day's gift once a server day, collects the offline gold, the daily reward and the
// video-ad offers (AutoPlayerRewards.cpp), and plays each special mode when it opens
// (AutoPlayerModes.cpp). Used by the
// headless runner, tests and benchmarks.

#include <array>

#include "app/HeadlessReport.h"
#include "platform/DateTime.h"
#include "platform/scene/Component.h"

namespace hr {

class UiCanvas;

class AutoPlayer : public Component {
public:
    // Real seconds between decisions; a person does not act every frame either.
    float decisionInterval = 0.5f;

    // How often it fired each power spell, spell k at index k - 1.
    std::array<int, 8> spellCasts{};
    // The taps the tutorial took, and the seconds of play until it was over (-1 while it runs).
    int tutorialTaps = 0;
    float tutorialSeconds = -1;
    // Whether it pulls heroes and swaps in its strongest; off, it only buys levels (as it did
    // before heroes could be pulled), for comparing runs.
    bool collectHeroes = true;
    int heroBatches = 0;  // batches of pulls bought
    int giftTaps = 0;     // presses of the gift button, one a server day (AutoPlayerGift.cpp)
    // The offline gold, daily rewards and video-ad offers it took (AutoPlayerRewards.cpp).
    RewardsTaken rewardsTaken;
    // Real seconds it waits for a host to play an asked-for video before closing the offer.
    float videoWaitSeconds = 30;
    // The special modes it went into, by mode (AutoPlayerModes.cpp).
    enum Mode { orcHordeMode, bossRushMode, challengeMapMode, epicBossMode, bountyMode, modeCount };
    std::array<int, modeCount> modesEntered{};
    // Reward videos asked for in the shop and the hero packs' offers (AutoPlayerShop.cpp), and
    // the play between two visits of the shop.
    int shopVideos = 0;
    float shopVisitInterval = 120;
    bool visitsShop = true;  // off: it takes none of the shop's or the hero packs' offers

    void update() override;

private:
    // One tap of the tutorial's step; false once the tutorial is over.
    bool playTutorial();
    // A tap on `elementName` of the game's screens, where it shows; false when it is not on screen.
    bool tapElement(const char* elementName);
    void buildOwnedHeroes();
    // AutoPlayerHeroes.cpp
    void pullHeroes();
    void buildStrongestHeroes();
    void buyUpgrades();
    void buyResearch();
    void equipSpells();
    void castSpells();
    void handleDefeat();
    void claimGift();
    // AutoPlayerRewards.cpp
    // True when it acted on a reward screen: that was this decision's action.
    bool collectRewards();
    // A finger's tap on `elementName` where it shows on top and takes taps; false otherwise.
    bool press(const char* elementName);
    // The game's screens. Looked up once: finding a component walks every one in the scene.
    UiCanvas* gameCanvas();
    UiCanvas* gameCanvas_ = nullptr;
    float videoAskedAt = -1;  // playedSeconds when it asked for the offer's video
    // AutoPlayerModes.cpp: true while a mode holds the field (the challenge map), when nothing
    // else is played.
    bool playModes();
    void fillChallengeSlots();
    // Opens a mode's panel by its icon on the main screen.
    bool openMode(const char* iconName);
    void takeShopOffers();

    float sinceDecision = 0;
    float playedSeconds = 0;
    DateTime lastGiftDay;
    float nextShopVisit = 0;
};

}  // namespace hr
