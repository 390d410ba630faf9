// Every screen layout the game ships loads without a problem.

#include <gtest/gtest.h>

#include "core/Content.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

TEST(UiLayoutFiles, EveryLayoutLoads) {
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir() / "ui")) {
        if (entry.path().extension() != ".json") continue;
        ++layouts;
        try {
            loadUiLayoutFile(entry.path());
        } catch (const UiLoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(layouts, 0);
}

}  // namespace
}  // namespace hr
