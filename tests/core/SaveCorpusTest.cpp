// The save texts of tests/core/save_corpus (also the seed corpus of the save-text fuzz target),
// read the way the game reads its device copy at start. good-* must load; bad-* must be set
// aside with the player starting anew; flipped-* (random bit flips) may go either way, but
// never crash and never lose the text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PreferencesStore.h"
#include "support/Files.h"

namespace hr {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;


TEST(SaveCorpus, EveryFileLoadsOrIsSetAsideWithoutLoss) {
    const fs::path corpus = fs::path(HR_TEST_SOURCE_DIR) / "core" / "save_corpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        ++files;
        const std::string name = entry.path().filename().string();
        const std::string text = readFile(entry.path());
        testsupport::TempDir tempDir("hr-corpus");
        const fs::path folder = tempDir.path();
        {
            PreferencesStore store(folder);
            store.setString("UserData", text);
            ASSERT_TRUE(store.save());
            Scene start("MainScene");
            auto* data = start.createObject("data")->addComponent<DataManager>();
            LogCapture log;
            data->loadData();

            const bool setAside = !data->unreadableSaveMessage.empty();
            if (name.rfind("good-", 0) == 0) {
                EXPECT_FALSE(setAside) << name;
                EXPECT_GT(data->onTutNum, 0) << name;
            } else if (name.rfind("bad-", 0) == 0) {
                EXPECT_TRUE(setAside) << name;
            }
            if (setAside) {
                EXPECT_EQ(data->onTutNum, 0) << name;
                EXPECT_TRUE(log.containsError("could not read the save")) << name;
                int kept = 0;
                for (const auto& file : fs::directory_iterator(folder))
                    if (file.path().filename().string().rfind("UserData.damaged-", 0) == 0)
                        kept += readFile(file.path()) == text;
                EXPECT_EQ(kept, 1) << name;
            }
        }
    }
    EXPECT_GE(files, 12);
}

}  // namespace
}  // namespace hr
