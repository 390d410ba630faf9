#include "app/HeadlessRunner.h"

#include <cstdio>

#include "core/GameManager.h"

namespace hr {

int runHeadlessFromArgs(int, char**) {
    GameManager record;
    std::printf("Heroes Road (headless): new player at wave %d, %d heroes owned\n", record.onWaveNum,
                record.statHeroesUnlocked);
    return 0;
}

}  // namespace hr
