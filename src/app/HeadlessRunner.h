#pragma once

namespace hr {

// The game without a window: runs from the command line and prints its progress.
int runHeadlessFromArgs(int argc, char** argv);

}  // namespace hr
