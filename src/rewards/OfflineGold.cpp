// The gold a player earns while away, paid when the backend's clock shows the gap.

#include "ui/UIManager.h"

namespace hr {

// The offline-gold panel comes with the recurring rewards' screens.
void UIManager::doOfflineGold(int /*seconds*/) {}

}  // namespace hr
