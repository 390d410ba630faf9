// The server-time check and the timed events that follow the backend's clock.

#include "core/GameManager.h"

namespace hr {

// Asking the backend for its time, and the timed events, come with the backend client's calls.
void GameManager::checkTimes() {}

}  // namespace hr
