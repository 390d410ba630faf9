// The tournament score the game uploads while the player is in a tournament.

#include "core/GameManager.h"

namespace hr {

// The tournament score upload comes with the tournaments.
void GameManager::updateTournLeaderboards() {}

}  // namespace hr
