/*
 * Compares the highest wave with the last wave and with a ceiling that grows with the time played.
 */
#include "core/StatisticsCheck.h"

#include <algorithm>

#include "core/GameManager.h"

namespace hr {

bool statisticsArePlausible(const GameManager& game) {
    if (game.statHighestWave > kLastWave) return false;
    const int64_t secondsPlayed = std::max(game.statTimePlayed, 0);
    // Ten seconds allow up to wave 1 + 200 × 10 = 2001; negative time counts as zero.
    return game.statHighestWave <= 1 + kMostHighestWavesPerSecondPlayed * secondsPlayed;
}

}  // namespace hr
