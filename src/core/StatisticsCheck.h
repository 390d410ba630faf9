#pragma once
// Whether the player's statistics could have come from playing. An account whose statistics
// could not is flagged (GameManager::isAutoBanned) and kept off the backend's boards.
//
// The rule is kept loose on purpose, so that no honest player is ever flagged: it only refuses
// a highest wave that no play could reach in the time played. A wave never ends sooner than its
// first enemy leaves, 0.5 s of game time after the wave starts (speedy waves), the game runs at
// most twice as fast as real time, and boss rush jumps at most 50 waves per completed wave: at
// most 200 new highest waves per second played. No wave comes after the last one.

#include <cstdint>

namespace hr {

class GameManager;

inline constexpr int kLastWave = 20000;
inline constexpr int64_t kMostHighestWavesPerSecondPlayed = 200;

bool statisticsArePlausible(const GameManager& game);

}  // namespace hr
