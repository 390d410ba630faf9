#pragma once
// The device's key-value store: text values under text keys, kept in one JSON file in the data
// folder ($XDG_DATA_HOME/heroes-road, or what --data-dir gives).
//
// Writing never leaves the store unreadable, whenever the process dies: the new content goes to
// a temporary file in the same folder, is flushed to disk, the current file becomes the previous
// copy, and the temporary file is renamed into place; then the folder itself is flushed. Reading
// takes the current file, or the previous copy when the current file is missing or damaged. A
// damaged file is never overwritten: it is moved aside under a name of its own and reported. A
// file far larger than any real save counts as damaged and is not read at all.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

class PreferencesStore {
public:
    static constexpr const char* fileName = "prefs.json";
    static constexpr const char* previousFileName = "prefs.json.prev";
    static constexpr const char* temporaryFileName = "prefs.json.tmp";
    // A real save is a few tens of kilobytes; a file this large is damaged (or not ours), and
    // reading it would cost seconds and gigabytes before the parser could say so.
    static constexpr std::uintmax_t largestReadableFile = 8u << 20;

    // Why the last write did not reach the disk.
    struct WriteFailure {
        int error = 0;       // the errno of the step that failed
        std::string detail;  // the step and the file, for the log
    };

    // Opens the store in `folder` and reads what it holds. The folder is created at the first
    // write, not here.
    explicit PreferencesStore(std::filesystem::path folder);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // $XDG_DATA_HOME/heroes-road when that variable holds an absolute path, else
    // ~/.local/share/heroes-road.
    static std::filesystem::path defaultFolder();

    // The store the game uses; the first store created becomes it.
    static PreferencesStore* Instance;

    const std::filesystem::path& folder() const { return folder_; }

    bool hasKey(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setString(std::string_view key, std::string value);
    void deleteKey(std::string_view key);

    // Writes every value to disk now, atomically. False (and an error in the log) when the disk
    // refused; the values stay in memory and the next save tries again.
    bool save();
    // The same write, done by the store's own thread so that the caller does not wait for the
    // disk: the values are copied now and the call returns at once. A write handed over while
    // another is under way replaces any write still waiting. A failure shows in the log at the
    // next saveInBackground or flush.
    void saveInBackground();
    // Waits until every write handed over is on disk; false (and an error in the log) when the
    // last one failed. The store flushes itself when it goes.
    bool flush();
    // The failure of the last write that finished (save, or a background write), or nothing when
    // it reached the disk or none was made yet. Does not wait for a write under way.
    std::optional<WriteFailure> lastWriteFailure() const;

    // Keeps `value` in its own new file in the store's folder, named after `key` and the time,
    // never replacing an existing file. Returns the file's path, or nothing (and an error in the
    // log) when it could not be written.
    std::optional<std::filesystem::path> keepAside(std::string_view key, std::string_view value);

    // What happened when the store was opened: empty when the current file was read, or was not
    // there at all; otherwise a sentence for the log saying what was damaged and what was used.
    const std::string& openProblem() const { return openProblem_; }
    // True when the store started empty because what it held could not be read (the current
    // file damaged, and no readable previous copy): the player's save is lost from the store.
    bool startedEmptyFromDamage() const { return startedEmptyFromDamage_; }
    // Where the damaged current file was moved to, when it was; empty otherwise.
    const std::filesystem::path& damagedFileKeptAs() const { return damagedFileKeptAs_; }

private:
    struct BackgroundWriter;

    std::string serialized() const;
    // The atomic write itself; touches only the files, so the writer thread can run it.
    bool writeToDisk(const std::string& text, WriteFailure* failure) const;
    void recordWriteOutcome(const std::optional<WriteFailure>& failure);
    bool readFrom(const std::filesystem::path& path, std::string* whyNot);
    std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);
    void reportBackgroundFailure();

    std::filesystem::path folder_;
    std::unique_ptr<BackgroundWriter> writer_;
    std::map<std::string, std::string, std::less<>> values_;
    std::string openProblem_;
    bool startedEmptyFromDamage_ = false;
    std::filesystem::path damagedFileKeptAs_;
    mutable std::mutex outcomeMutex_;  // the writer thread records its outcome too
    std::optional<WriteFailure> lastWriteFailure_;
};

}  // namespace hr
