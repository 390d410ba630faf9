/*
 * Hands the command line and the standard streams to the inspector.
 */
#include <iostream>

#include "tools/SaveInspector.h"

int main(int argc, char** argv) {
    return hr::inspector::runSaveInspector(argc, argv, std::cin, std::cout, std::cerr);
}
