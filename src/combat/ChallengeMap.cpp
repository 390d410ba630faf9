// The challenge map mode: its setup once the entry fade is over, and the way back to the regular
// run once the leaving fade is over.

#include "ui/UIManager.h"

namespace hr {

// The challenge map's setup and return come with its screens.
void UIManager::doChallengeMap() {
    isLoadingChallengeMap = false;
}
void UIManager::reallyEndChallengeMap() {
    isEndingChallengeMap = false;
}

}  // namespace hr
