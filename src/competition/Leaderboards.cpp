// The leaderboard statistics the game uploads.

#include "core/GameManager.h"

namespace hr {

// The statistics upload comes with the leaderboards.
void GameManager::updateLeaderboards() {}

}  // namespace hr
