// Advancing mission slots. The missions screen and the notices are built on top of this.

#include "core/GameManager.h"

namespace hr {

void GameManager::advanceMission(int firstSlot, int kind, int amount) {
    int* slots[9][2] = {{&m1Num, &m1CurrVal}, {&m2Num, &m2CurrVal}, {&m3Num, &m3CurrVal},
                        {&m4Num, &m4CurrVal}, {&m5Num, &m5CurrVal}, {&m6Num, &m6CurrVal},
                        {&m7Num, &m7CurrVal}, {&m8Num, &m8CurrVal}, {&m9Num, &m9CurrVal}};
    for (int n = firstSlot; n < firstSlot + 3 && n <= 9; ++n)
        if (*slots[n - 1][0] == kind) {
            *slots[n - 1][1] += amount;
            return;
        }
}

void GameManager::checkMissionCompletion() {}

}  // namespace hr
