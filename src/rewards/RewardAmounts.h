#pragma once
// What the recurring rewards of the main screen pay: the gold earned while away, the daily-play
// reward of a streak, and the six rewards a video-ad offer can draw. Pure arithmetic on the game
// state, so that the screens, the auto-player and the tests agree on every amount.

#include <cstdint>

namespace hr {

class GameManager;

// Without the offline perk no more than four hours are paid.
inline constexpr int kOfflineMinutesWithoutPerk = 240;

struct OfflineGoldAmounts {
    int perMinute = 0;    // gold a minute away
    int minutesPaid = 0;  // whole minutes, capped at four hours without the perk
    int gold = 0;         // what the collect button pays
    int missedGold = 0;   // what the minutes beyond four hours would have paid with the perk
};

// The offline gold for `seconds` away. Totals that would pass the gold limit stop at it: no
// player can hold more, and a wrapped total would pay less than nothing.
OfflineGoldAmounts offlineGoldFor(const GameManager& g, int seconds);

struct DailyPlayAmounts {
    int gold = 0;
    int blueprints = 0;
    int gems = 0;
};

// The daily-play reward for the streak `dailyPlayConsecDays` (ten days at most count), or for
// `streak` days.
DailyPlayAmounts dailyPlayRewardFor(const GameManager& g);
DailyPlayAmounts dailyPlayRewardFor(const GameManager& g, int streak);

// The video-ad rewards by their drawn number.
namespace videoAdRewards {
inline constexpr int doubleDamage = 0;
inline constexpr int doubleGold = 1;
inline constexpr int gold = 2;
inline constexpr int blueprints = 3;
inline constexpr int gems = 4;
inline constexpr int doubleSpeed = 5;
inline constexpr int count = 6;
}  // namespace videoAdRewards

// The amount of video-ad reward `rewardNum`: seconds for the three timed boosts, else the
// resources paid.
int videoAdRewardAmount(const GameManager& g, int rewardNum);

}  // namespace hr
