#include <cstring>

#include "app/GameWindow.h"
#include "app/HeadlessRunner.h"

// The game opens its window unless asked to run headless.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return hr::runHeadlessFromArgs(argc, argv);
    return hr::runGameWindowFromArgs(argc, argv);
}
