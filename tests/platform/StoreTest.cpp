// The device store: values survive a restart, a write cut short never costs the previous save,
// and a damaged file is read around and kept, never overwritten.

#include "platform/store/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "support/Files.h"

namespace hr {
namespace {

using testsupport::filesNamed;
using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

// Puts a PreferencesStore through restarts, killed writers, damaged files and failing disks, and
// checks what the next store opened on the same folder reads. A restart is played by constructing
// another store. Most tests call prepare() first, so that the current file, and with a second save
// the previous copy, hold known values before the test tampers with them. A save writes a
// temporary file, turns the current file into the previous copy and renames the temporary one into
// place, and the crash cases stop between these steps.
class StoreTest : public ::testing::Test {
protected:
    testsupport::TempDir tempDir{"hr-store"};
    // Members are initialised in the order they are declared, so `tempDir` has to stay above
    // `root`, and `root` above `folder`.
    fs::path root = tempDir.path();
    fs::path folder = root / "heroes-road";

    // A store that was saved once with `value` under "UserData", and then again with `next`
    // (so that the previous copy holds `value`) when `next` is given.
    void prepare(const std::string& value, const std::string& next = "") {
        PreferencesStore store(folder);
        store.setString("UserData", value);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(store.save());
        if (next.empty()) return;
        store.setString("UserData", next);
        ASSERT_TRUE(store.save());
    }
};

TEST_F(StoreTest, ValuesSurviveARestartAndThePreviousCopyIsKept) {
    const std::string big(100000, 'Q');
    {
        PreferencesStore store(folder);
        EXPECT_FALSE(store.hasKey("UserData"));
        // The fallback is for a key that is absent; a key stored with an empty text still counts
        // as present until it is deleted.
        EXPECT_EQ(store.getString("UserData", "none"), "none");
        store.setString("UserData", "first");
        // Quotes, a backslash, a line break and Chinese characters all need to come through the
        // JSON file unchanged.
        store.setString("Name", "玩家 \"quoted\" \\ \n");
        store.setString("Empty", "");
        store.setString("Big", big);
        ASSERT_TRUE(store.save());
        // The second save pushes the file with "first" into the previous copy, which is why that
        // text is looked for there below.
        store.setString("UserData", "second");
        store.deleteKey("Empty");
        ASSERT_TRUE(store.save());
    }
    PreferencesStore reopened(folder);
    EXPECT_TRUE(reopened.openProblem().empty());
    EXPECT_EQ(reopened.getString("UserData"), "second");
    EXPECT_EQ(reopened.getString("Name"), "玩家 \"quoted\" \\ \n");
    EXPECT_FALSE(reopened.hasKey("Empty"));
    // Compared inside EXPECT_TRUE so that a failure does not print texts of 100,000 characters.
    EXPECT_TRUE(reopened.getString("Big") == big);
    EXPECT_NE(readFile(folder / PreferencesStore::previousFileName).find("\"first\""), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / PreferencesStore::temporaryFileName));
}

TEST_F(StoreTest, WhatEveryCrashPointLeavesBehindReadsAsTheLastCompleteSave) {
    // The files a write leaves on disk when the process dies at each of its steps.
    struct Case {
        const char* crashPoint;
        // Applied to a folder whose current file holds "old" and whose previous copy holds
        // "older", with no temporary file present.
        std::function<void(const fs::path&)> leave;
        const char* expected;
    };
    const std::string newText = "{\"UserData\":\"new\"}";
    const Case cases[] = {
        {"while writing the temporary file",
         [&](const fs::path& f) { writeFile(f / PreferencesStore::temporaryFileName, newText.substr(0, 9)); },
         "old"},
        {"after flushing the temporary file",
         [&](const fs::path& f) { writeFile(f / PreferencesStore::temporaryFileName, newText); }, "old"},
        {"between keeping the previous copy and the rename",
         [&](const fs::path& f) {
             writeFile(f / PreferencesStore::temporaryFileName, newText);
             // The rename replaces "older" with "old" and leaves no current file. The store must
             // then read the previous copy, even though the temporary file beside it holds the
             // complete new text.
             fs::rename(f / PreferencesStore::fileName, f / PreferencesStore::previousFileName);
         },
         "old"},
        {"after the rename", [&](const fs::path& f) { writeFile(f / PreferencesStore::fileName, newText); },
         "new"},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        // Three different values tell the files apart: "older" would mean the store fell back one
        // save too far, "new" that it trusted an unfinished write.
        prepare("older", "old");
        c.leave(folder);
        PreferencesStore store(folder);
        EXPECT_EQ(store.getString("UserData"), c.expected) << c.crashPoint;
        // Opening the store is what clears a leftover temporary file away, and a leftover of this
        // sort is not reported as damage.
        EXPECT_FALSE(fs::exists(folder / PreferencesStore::temporaryFileName)) << c.crashPoint;
        EXPECT_TRUE(filesNamed(folder, "damaged").empty()) << c.crashPoint;
    }
}

TEST_F(StoreTest, AWriterKilledAtAnyMomentLeavesAReadableSave) {
    const std::string a(20000, 'a');
    const std::string b(30000, 'b');
    // Gives the folder a complete save before the first kill, so a child that dies before writing
    // anything still leaves `a` to be read.
    prepare(a);
    // A fixed seed repeats the same delays in each run, though where in a write the kill lands
    // still depends on timing.
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child is a process of its own, so silencing its log leaves the parent's
            // untouched.
            Log::setSink([](LogLevel, std::string_view) {});
            PreferencesStore store(folder);
            // Never ends by itself: the child must not return into the test framework, and only
            // the signal stops it.
            for (int i = 0;; ++i) {
                store.setString("UserData", i % 2 ? a : b);
                store.save();
            }
        }
        // Between 0 and 19,999 microseconds, so the kill may come before the first save or in the
        // middle of a later one.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it can no longer touch the files when the folder is
        // opened below.
        int status = 0;
        ::waitpid(child, &status, 0);

        // Must exist before the store is opened, since damage is reported during opening.
        LogCapture log;
        PreferencesStore store(folder);
        const std::string value = store.getString("UserData");
        EXPECT_TRUE(value == a || value == b) << "round " << round << ": " << value.size() << " bytes";
        EXPECT_FALSE(log.containsError("damaged")) << "round " << round;
    }
}

TEST_F(StoreTest, ADamagedFileIsKeptAsideAndThePreviousCopyRead) {
    struct Case {
        const char* what;
        std::string current;  // what the current file holds
        // Also decides two expectations below: the store starts empty only when neither copy can
        // be read, and then two files are kept aside instead of one.
        bool previousDamaged;
        const char* expected;
    };
    const Case cases[] = {
        {"cut short", "{\"UserData\":\"ne", false, "old"},
        {"empty", "", false, "old"},
        {"not an object", "[\"UserData\"]", false, "old"},
        {"a value that is not a text", "{\"UserData\":5}", false, "old"},
        {"both damaged", "garbage", true, ""},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        prepare("old", "new");
        writeFile(folder / PreferencesStore::fileName, c.current);
        if (c.previousDamaged) writeFile(folder / PreferencesStore::previousFileName, "also garbage");

        LogCapture log;
        {
            PreferencesStore store(folder);
            EXPECT_EQ(store.getString("UserData"), c.expected) << c.what;
            EXPECT_FALSE(store.openProblem().empty()) << c.what;
            EXPECT_EQ(store.startedEmptyFromDamage(), c.previousDamaged) << c.what;
            EXPECT_EQ(store.damagedFileKeptAs().parent_path(), folder) << c.what;
            EXPECT_TRUE(log.containsError("is damaged")) << c.what;
            store.setString("UserData", "after");
            ASSERT_TRUE(store.save()) << c.what;
        }
        // The damaged bytes are still there, under a name of their own, after the next save.
        auto kept = filesNamed(folder, ".damaged-");
        ASSERT_EQ(kept.size(), c.previousDamaged ? 2u : 1u) << c.what;
        // With two files kept, either may be the former current one, so it is enough that one of
        // them holds its exact bytes.
        bool found = false;
        for (const auto& path : kept) found = found || readFile(path) == c.current;
        EXPECT_TRUE(found) << c.what;
        EXPECT_EQ(PreferencesStore(folder).getString("UserData"), "after") << c.what;
    }
}

TEST_F(StoreTest, KeepAsideNeverReplacesAFile) {
    PreferencesStore store(folder);
    auto first = store.keepAside("UserData", "one");
    auto second = store.keepAside("UserData", "two");
    auto odd = store.keepAside("../escape/name", "three");
    ASSERT_TRUE(first && second && odd);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readFile(*first), "one");
    EXPECT_EQ(readFile(*second), "two");
    EXPECT_EQ(odd->parent_path(), folder);  // a key never steers the file out of the folder
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with this text.
    EXPECT_EQ(first->filename().string().rfind("UserData.damaged-", 0), 0u);
}

TEST_F(StoreTest, BackgroundWritesLandInOrderAndTheNewestWins) {
    {
        PreferencesStore store(folder);
        // Had an older write landed after a newer one, the file would hold something other than
        // "save 49".
        for (int i = 0; i < 50; ++i) {
            store.setString("UserData", "save " + std::to_string(i));
            store.saveInBackground();
        }
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(PreferencesStore(folder).getString("UserData"), "save 49");
        // No flush() follows, so the write still waiting has to be finished by the store's
        // destructor.
        store.setString("UserData", "written as the store goes");
        store.saveInBackground();
    }
    EXPECT_EQ(PreferencesStore(folder).getString("UserData"), "written as the store goes");
}

TEST_F(StoreTest, AFileFarLargerThanAnySaveIsKeptAsideUnread) {
    for (bool previousCopy : {true, false}) {
        SCOPED_TRACE(previousCopy ? "with a previous copy" : "alone");
        fs::remove_all(folder);
        if (previousCopy) prepare("old", "new");
        // Needed in the round without prepare(), where the folder has just been removed; otherwise
        // it changes nothing.
        fs::create_directories(folder);
        // 300 MB that take no room: a sparse file.
        const fs::path current = folder / PreferencesStore::fileName;
        writeFile(current, "{\"UserData\": \"");
        fs::resize_file(current, 300u << 20);

        PreferencesStore store(folder);
        EXPECT_NE(store.openProblem().find("larger than 8 MiB"), std::string::npos) << store.openProblem();
        EXPECT_EQ(store.getString("UserData"), previousCopy ? "old" : "");
        EXPECT_EQ(store.startedEmptyFromDamage(), !previousCopy);
        ASSERT_FALSE(store.damagedFileKeptAs().empty());
        // The full size under the new name and the missing current file show that it was moved
        // whole, neither cut nor copied.
        EXPECT_EQ(fs::file_size(store.damagedFileKeptAs()), 300u << 20);
        EXPECT_FALSE(fs::exists(current));
    }
}

TEST_F(StoreTest, ADiskThatRefusesTheWriteIsReportedAndNothingIsLost) {
    // A plain file stands where a parent folder is needed, so creating the store's folder fails
    // with ENOTDIR.
    writeFile(root / "not-a-folder", "");
    PreferencesStore store(root / "not-a-folder" / "heroes-road");
    store.setString("UserData", "kept in memory");
    EXPECT_FALSE(store.lastWriteFailure());
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log.containsError("could not"));
    ASSERT_TRUE(store.lastWriteFailure());
    EXPECT_EQ(store.lastWriteFailure()->error, ENOTDIR);
    // Drops the message of the direct save, so the next check can be met only by the background
    // one.
    log.clear();
    store.saveInBackground();
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.containsError("could not"));  // reported on the game thread, not the writer's
    EXPECT_EQ(store.getString("UserData"), "kept in memory");

    // The folder can be made after all: the next write gets through and the failure is over.
    fs::remove(root / "not-a-folder");
    // Nothing is set again: the value still in memory is what gets written, and the success clears
    // the recorded failure.
    store.saveInBackground();
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.lastWriteFailure());
    EXPECT_EQ(PreferencesStore(root / "not-a-folder" / "heroes-road").getString("UserData"), "kept in memory");
}

TEST_F(StoreTest, AFullDiskIsReportedAsSuch) {
    prepare("before");
    // Opened before the link is made, because opening removes a temporary file it finds.
    PreferencesStore store(folder);
    // The next write lands on a device that is always full.
    fs::create_symlink("/dev/full", folder / PreferencesStore::temporaryFileName);
    store.setString("UserData", "after");
    store.saveInBackground();
    EXPECT_FALSE(store.flush());
    ASSERT_TRUE(store.lastWriteFailure());
    EXPECT_EQ(store.lastWriteFailure()->error, ENOSPC);
    EXPECT_EQ(PreferencesStore(folder).getString("UserData"), "before");
}

TEST(StoreFolder, FollowsXdgDataHomeWhenAbsolute) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, since changing the environment may invalidate the pointer getenv returned.
    const std::string saved = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(PreferencesStore::defaultFolder(), fs::path("/srv/data/heroes-road"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(PreferencesStore::defaultFolder(), fs::path(home) / ".local/share/heroes-road");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferencesStore::defaultFolder(), fs::path(home) / ".local/share/heroes-road");

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (savedXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace hr
