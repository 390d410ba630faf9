/*
 * Computes the recurring rewards from the best wave, the perks and the cards, without changing the
 * game state. Each reward starts from a base amount and multiplies it step by step, and the wave
 * steps stack, so a high wave collects the factors of the lower ones too. Offline gold also
 * depends on the time away, and daily play on the streak.
 */
#include "rewards/RewardAmounts.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Gold.h"

namespace hr {

namespace {

int offlineBaseRate(int w) {
    struct Step {
        int wave, rate;
    };
    static constexpr Step steps[] = {{2500, 250}, {2000, 200}, {1500, 150}, {1000, 100}, {750, 75},
                                     {500, 50},   {300, 40},   {150, 30},   {100, 20},   {50, 15}};
    // The steps run from the highest wave down, so the first match is the best one: wave 800 gives
    // 75, wave 49 falls through to 10. A new step must keep this order.
    for (const Step& s : steps)
        if (w >= s.wave) return s.rate;
    return 10;
}

int capAtGoldLimit(int64_t gold) {
    // The lower bound matters for missedGold: 100 minutes away give 100 - 240 = -140 minutes,
    // which must count as nothing missed.
    return static_cast<int>(std::clamp<int64_t>(gold, 0, kGoldLimit));
}

}  // namespace

OfflineGoldAmounts offlineGoldFor(const GameManager& g, int seconds) {
    const int w = g.statHighestWave;
    int rate = offlineBaseRate(w);
    if (g.iap2xGoldDrop) rate *= 2;
    if (g.iap2xGameSpeed) rate *= 2;
    if (w >= 600) rate *= 2;
    if (w >= 2500) rate *= 2;
    // The card factor is a single-precision sum, built term by term.
    float cards = 1.0f;
    cards += 0.05f * static_cast<float>(g.cardOfflineGold1);
    cards += 0.1f * static_cast<float>(g.cardOfflineGold2);
    cards += 0.15f * static_cast<float>(g.cardOfflineGold3);
    cards += 0.2f * static_cast<float>(g.cardOfflineGold4);
    cards += 0.25f * static_cast<float>(g.cardOfflineGold5);

    OfflineGoldAmounts a;
    // The fraction is cut off only after all factors are in. Wave 600 without perks gives 50 * 2 =
    // 100, and one cardOfflineGold5 makes it 125 a minute.
    a.perMinute = truncToInt(cards * static_cast<float>(rate));
    const int minutes = seconds / 60;
    // 14460 seconds are 241 minutes, the first whole minute past the cap, so shorter times need no
    // cutting.
    a.minutesPaid = (g.iapOfflineGold || seconds < 14460) ? minutes : kOfflineMinutesWithoutPerk;
    // Multiplied in 64 bits, so that a long absence reaches the clamp as its true product instead
    // of overflowing an int.
    a.gold = capAtGoldLimit(static_cast<int64_t>(a.minutesPaid) * a.perMinute);
    a.missedGold = capAtGoldLimit(static_cast<int64_t>(minutes - kOfflineMinutesWithoutPerk) * a.perMinute);
    return a;
}

DailyPlayAmounts dailyPlayRewardFor(const GameManager& g) {
    return dailyPlayRewardFor(g, g.dailyPlayConsecDays);
}

DailyPlayAmounts dailyPlayRewardFor(const GameManager& g, int streak) {
    const int w = g.statHighestWave;
    const int speed = g.iap2xGameSpeed ? 2 : 1;
    const int n = std::min(streak, 10);
    // Wave 500 doubles the gold and the later steps triple it. Three days at wave 1000 without
    // perks pay 3 * 250 * 2 * 3 = 4500 gold.
    int goldFactor = speed * (g.iap2xGoldDrop ? 2 : 1) * (w >= 500 ? 2 : 1);
    for (int wave : {1000, 2500, 3500})
        if (w >= wave) goldFactor *= 3;
    int resourceFactor = speed;
    for (int wave : {500, 1000, 2500, 3500})
        if (w >= wave) resourceFactor *= 2;
    DailyPlayAmounts a;
    a.gold = n * 250 * goldFactor;
    a.blueprints = a.gems = n * 10 * resourceFactor;
    return a;
}

int videoAdRewardAmount(const GameManager& g, int rewardNum) {
    const int w = g.statHighestWave;
    switch (rewardNum) {
        case videoAdRewards::gold: {
            // The base follows the wave between its bounds: wave 50 gives 250 instead of 200, and
            // from wave 1250 it stays at 5000. The doublings come after the clamp and may pass
            // 5000.
            int gold = std::clamp(4 * w, 250, 5000);
            for (bool doubled :
                 {g.iap2xAdRewards, g.iap2xGoldDrop, g.iap2xGameSpeed, w >= 500, w >= 1000, w >= 2500})
                if (doubled) gold *= 2;
            return gold;
        }
        case videoAdRewards::blueprints:
        case videoAdRewards::gems: {
            int amount = g.iap2xAdRewards ? 20 : 10;
            for (bool doubled : {g.iap2xGameSpeed, w >= 500, w >= 1000})
                if (doubled) amount *= 2;
            // The last step triples: at wave 2500 without perks, 10 * 2 * 2 * 3 = 120.
            if (w >= 2500) amount *= 3;
            return amount;
        }
        default:  // the timed boosts
            return g.iap2xAdRewards ? 240 : 120;
    }
}

}  // namespace hr
