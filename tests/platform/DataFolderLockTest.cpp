// One game at a time on a data folder: the first holds it for as long as it runs, a second one
// learns that and who holds it, and the folder is free again when the holder goes.

#include "platform/store/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "support/Files.h"

namespace hr {
namespace {

TEST(DataFolderLockTest, TheFirstHoldsTheFolderUntilItGoes) {
    testsupport::TempDir dir("hr-lock");
    const auto folder = dir / "heroes-road";  // made by the lock
    auto first = std::make_unique<DataFolderLock>(folder);
    ASSERT_EQ(first->state(), DataFolderLock::State::Held);

    DataFolderLock second(folder);
    EXPECT_EQ(second.state(), DataFolderLock::State::HeldByAnother);
    EXPECT_EQ(second.holderProcess(), ::getpid());
    EXPECT_NE(second.problem().find("held by another game"), std::string::npos);

    first.reset();
    EXPECT_EQ(DataFolderLock(folder).state(), DataFolderLock::State::Held);
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeIsNobodysToHold) {
    testsupport::TempDir dir("hr-lock");
    testsupport::writeFile(dir / "a-file", "");
    DataFolderLock lock(dir / "a-file" / "heroes-road");
    EXPECT_EQ(lock.state(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(lock.problem().empty());
}

}  // namespace
}  // namespace hr
