#include "app/HeadlessRunner.h"

int main(int argc, char** argv) { return hr::runHeadlessFromArgs(argc, argv); }
