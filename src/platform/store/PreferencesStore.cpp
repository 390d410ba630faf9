/*
 * Keeps string values in memory under string keys and stores them as one JSON object in a folder.
 * The constructor reads the current file, falling back to the previous copy and moving damaged
 * files aside. Setters change just the map; save writes it on the calling thread, while
 * saveInBackground hands a snapshot to a thread that is started on first use. Both go through
 * writeToDisk and share its temporary file, so save waits in flush first. The writer thread works
 * on the serialized text and does not touch the map; outcomes pass between the threads under
 * mutexes.
 */
#include "platform/store/PreferencesStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/DateTime.h"
#include "platform/Log.h"

namespace hr {

PreferencesStore* PreferencesStore::Instance = nullptr;

namespace {

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// A file descriptor that closes itself.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and reports what close said: a delayed write error shows up here.
    int close() {
        // fd_ becomes -1 so that the destructor does not close the same number again, which might
        // by then belong to another file.
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// write may take part of the data: of 10 bytes it may accept 6, and the loop goes on with the
// other 4. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The whole file, unless it is larger than `limit`: then nothing is read and `tooLarge` is set.
// The size is taken from the open file, and the read stops past the limit even if it grows.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::uintmax_t limit,
                                         bool* tooLarge) {
    *tooLarge = false;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0) return std::nullopt;
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        *tooLarge = true;
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t filled = 0;
    while (true) {
        // A full buffer grows so that the next read can find the end. A 10-byte file fills the
        // first 10, grows to 4106, reads 0 and stops. The cap of limit + 1 lets a file of exactly
        // `limit` bytes pass, while one byte more fills the buffer and is refused.
        if (filled == text.size()) {
            if (text.size() > limit) {
                *tooLarge = true;
                return std::nullopt;
            }
            text.resize(std::min<std::uintmax_t>(limit + 1, text.size() + 4096));
        }
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    text.resize(filled);
    return text;
}

// A rename or a new name is an entry of the folder, so it needs its own flush to survive a power
// loss.
bool syncFolder(const std::filesystem::path& folder) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir && ::fsync(dir.get()) == 0;
}

// A new file holding `data`, flushed to disk; fails rather than replace an existing file when
// `exclusive`.
bool writeFileSynced(const std::filesystem::path& path, std::string_view data, bool exclusive, int* error) {
    // With O_EXCL a taken name fails with EEXIST, which firstFreeName needs in order to try the
    // next one. Mode 0600 gives a new file to its owner alone.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    FileHandle file(::open(path.c_str(), flags, 0600));
    if (!file) {
        *error = errno;
        return false;
    }
    if (writeAll(file.get(), data) && ::fsync(file.get()) == 0 && file.close() == 0) return true;
    *error = errno;
    ::unlink(path.c_str());  // a part-written file is worth nothing
    return false;
}

// "20240131-235959", from this machine's clock: only names files, never game logic.
std::string fileStamp() {
    std::string text = formatDateTime(DateTime::utcNow());  // "2024-01-31 23:59:59"
    std::string stamp;
    for (char c : text)
        if (c >= '0' && c <= '9') stamp.push_back(c);
    return stamp.substr(0, 8) + "-" + stamp.substr(8);
}

// Keys come from the game's code, but a file name made from one must stay inside the folder.
std::string fileNameSafe(std::string_view text) {
    std::string safe;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_';
        // Works byte by byte: "a/b.c" becomes "a_b_c", so neither a slash nor ".." can lead out of
        // the folder.
        safe.push_back(plain ? c : '_');
    }
    return safe.empty() ? "value" : safe;
}

// `base`, then "base-2", "base-3", ... followed by `suffix`: the first name for which `create`
// succeeds without replacing a file. `create` returns false with EEXIST for a taken name.
template <class Create>
std::optional<std::filesystem::path> firstFreeName(const std::filesystem::path& folder,
                                                   const std::string& base, const std::string& suffix,
                                                   Create create, int* error) {
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path candidate = folder / (base + (n == 1 ? "" : "-" + std::to_string(n)) + suffix);
        errno = 0;
        if (create(candidate)) return candidate;
        // Another name helps only against a taken one; a full disk, say, would fail again on the
        // next try.
        if (errno != EEXIST) break;
    }
    *error = errno == 0 ? EEXIST : errno;
    return std::nullopt;
}

}  // namespace

// The thread that writes for saveInBackground, and what it shares with the game thread.
struct PreferencesStore::BackgroundWriter {
    std::mutex mutex;
    // Signals both ways: new text or stopping to the writer, a finished write to flush.
    std::condition_variable changed;
    std::optional<std::string> waiting;  // the newest text not yet being written
    // Set while a write runs outside the lock; `waiting` has been emptied by then, so flush has to
    // look at both.
    bool writing = false;
    bool stopping = false;
    std::optional<PreferencesStore::WriteFailure> unreported;  // of the last write, until logged
    // Stays set until a later background write succeeds, unlike `unreported`, which is emptied
    // when it is logged.
    bool lastFailed = false;
    std::thread thread;
};

std::filesystem::path PreferencesStore::defaultFolder() {
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "heroes-road";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "heroes-road";
}

PreferencesStore::PreferencesStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    // The first store becomes the shared instance; a later one leaves it alone, and the destructor
    // clears it only for the store it points to.
    if (!Instance) Instance = this;

    // A temporary file is only ever a write that did not finish; it holds nothing to keep.
    std::error_code ignored;
    std::filesystem::remove(folder_ / temporaryFileName, ignored);

    const std::filesystem::path current = folder_ / fileName;
    const std::filesystem::path previous = folder_ / previousFileName;
    std::string whyNot;
    if (readFrom(current, &whyNot)) return;

    std::string what;
    // readFrom fails for a missing file too, so this tells a damaged file from an absent one.
    // Moving a damaged file aside keeps the next write from renaming it over the previous copy.
    if (std::filesystem::exists(current, ignored)) {
        auto aside = moveAside(current);
        if (aside) damagedFileKeptAs_ = *aside;
        what = current.string() + " is damaged (" + whyNot + "); " +
               (aside ? "it is kept as " + aside->string() : std::string("it could not be moved aside"));
    } else if (!std::filesystem::exists(previous, ignored)) {
        return;  // a new store
    } else {
        // A crash between the two renames of writeToDisk leaves this state: no current file, and
        // the last stored text as the previous copy.
        what = current.string() + " is missing";
    }

    std::string whyNotPrevious;
    if (readFrom(previous, &whyNotPrevious)) {
        openProblem_ = what + "; the previous copy was read instead";
    } else if (std::filesystem::exists(previous, ignored)) {
        auto aside = moveAside(previous);
        openProblem_ = what + "; the previous copy is damaged too (" + whyNotPrevious + ") and kept as " +
                       (aside ? aside->string() : previous.string()) + "; the store starts empty";
        startedEmptyFromDamage_ = true;
    } else {
        openProblem_ = what + "; there is no previous copy; the store starts empty";
        startedEmptyFromDamage_ = true;
    }
    Log::error("preferences store: " + openProblem_);
}

PreferencesStore::~PreferencesStore() {
    if (writer_) {
        // Order matters: flush lets a queued text be written, then the thread is told to stop and
        // is joined while the members it uses still exist.
        flush();
        {
            std::lock_guard lock(writer_->mutex);
            writer_->stopping = true;
        }
        writer_->changed.notify_all();
        writer_->thread.join();
    }
    if (Instance == this) Instance = nullptr;
}

bool PreferencesStore::readFrom(const std::filesystem::path& path, std::string* whyNot) {
    bool tooLarge = false;
    std::optional<std::string> text = readWholeFile(path, largestReadableFile, &tooLarge);
    if (!text) {
        *whyNot = tooLarge ? "larger than " + std::to_string(largestReadableFile >> 20) + " MiB, far more than any save"
                           : "cannot be opened";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        *whyNot = "not a JSON object";
        return false;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            *whyNot = "the value of \"" + key + "\" is not a text";
            return false;
        }
        values.emplace(key, value.get<std::string>());
    }
    // Replaced only once the whole document has passed, so a failed read leaves the map untouched
    // and the constructor can try the previous copy.
    values_ = std::move(values);
    return true;
}

std::optional<std::filesystem::path> PreferencesStore::moveAside(const std::filesystem::path& path) {
    int error = 0;
    auto moved = firstFreeName(
        folder_, path.filename().string() + ".damaged-" + fileStamp(), "",
        [&](const std::filesystem::path& target) {
#ifdef RENAME_NOREPLACE  // not in the browser build's C library
            // Checks and renames in one step: a taken target gives EEXIST, and firstFreeName moves
            // on to the next name.
            if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
                return true;
            if (errno != EINVAL && errno != ENOSYS) return false;
#endif
            // The file system cannot refuse to replace: look first, then rename.
            if (::access(target.c_str(), F_OK) == 0) {
                errno = EEXIST;
                return false;
            }
            return ::rename(path.c_str(), target.c_str()) == 0;
        },
        &error);
    if (!moved) {
        Log::error("preferences store: could not move " + path.string() + " aside: " + systemError(error));
        return std::nullopt;
    }
    syncFolder(folder_);
    return moved;
}

bool PreferencesStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void PreferencesStore::setString(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void PreferencesStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::string PreferencesStore::serialized() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    // Bytes that are not valid UTF-8 are replaced instead of making dump throw, so one bad value
    // cannot stop a save.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool PreferencesStore::writeToDisk(const std::string& text, WriteFailure* failure) const {
    const std::filesystem::path current = folder_ / fileName;
    const std::filesystem::path previous = folder_ / previousFileName;
    const std::filesystem::path temporary = folder_ / temporaryFileName;
    // `code` is passed by value, so removing the temporary file cannot change the error that is
    // reported.
    auto fail = [&](const std::string& step, int code) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        *failure = {code, "could not " + step + ": " + systemError(code)};
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("create " + folder_.string(), ec.value());
    int code = 0;
    // The new text is complete and flushed before either old file is touched. A missing current
    // file, as on a first save, is no error in the step after this.
    if (!writeFileSynced(temporary, text, /*exclusive=*/false, &code))
        return fail("write " + temporary.string(), code);
    // From here on a crash leaves either the old file, or the old file as the previous copy.
    if (::rename(current.c_str(), previous.c_str()) != 0 && errno != ENOENT)
        return fail("keep the previous copy " + previous.string(), errno);
    if (::rename(temporary.c_str(), current.c_str()) != 0) return fail("replace " + current.string(), errno);
    // The new text already has its final name here, so a failure means that it may not survive a
    // power loss, not that the old text is back.
    if (!syncFolder(folder_)) return fail("flush the folder " + folder_.string(), errno);
    return true;
}

void PreferencesStore::recordWriteOutcome(const std::optional<WriteFailure>& failure) {
    std::lock_guard lock(outcomeMutex_);
    lastWriteFailure_ = failure;
}

std::optional<PreferencesStore::WriteFailure> PreferencesStore::lastWriteFailure() const {
    std::lock_guard lock(outcomeMutex_);
    return lastWriteFailure_;
}

// Waits for queued background text first, so that an older text cannot replace this newer one
// afterwards.
bool PreferencesStore::save() {
    flush();  // one writer at a time: the temporary file is shared
    WriteFailure failure;
    const bool ok = writeToDisk(serialized(), &failure);
    recordWriteOutcome(ok ? std::nullopt : std::optional(failure));
    if (!ok) Log::error("preferences store: " + failure.detail);
    return ok;
}

// ---- Background writes ----

void PreferencesStore::saveInBackground() {
    reportBackgroundFailure();
    if (!writer_) {
        writer_ = std::make_unique<BackgroundWriter>();
        // The thread gets the writer's raw address, which stays valid because the destructor joins
        // the thread before the writer is freed.
        writer_->thread = std::thread([this, w = writer_.get()] {
            std::unique_lock lock(w->mutex);
            while (true) {
                w->changed.wait(lock, [w] { return w->waiting || w->stopping; });
                // Reached when stopping with nothing queued; a waiting text is written first even
                // then.
                if (!w->waiting) return;
                std::string text = std::move(*w->waiting);
                w->waiting.reset();
                w->writing = true;
                // The disk write runs without the lock, so the game thread can queue a newer text
                // meanwhile.
                lock.unlock();
                WriteFailure failure;
                const bool ok = writeToDisk(text, &failure);
                recordWriteOutcome(ok ? std::nullopt : std::optional(failure));
                lock.lock();
                w->writing = false;
                w->lastFailed = !ok;
                if (!ok) w->unreported = std::move(failure);
                w->changed.notify_all();
            }
        });
    }
    {
        std::lock_guard lock(writer_->mutex);
        // Replaces a text still waiting: three quick calls during one write lead to one more
        // write, with the last state.
        writer_->waiting = serialized();
    }
    writer_->changed.notify_all();
}

bool PreferencesStore::flush() {
    if (!writer_) return true;
    bool failed;
    {
        std::unique_lock lock(writer_->mutex);
        writer_->changed.wait(lock, [w = writer_.get()] { return !w->waiting && !w->writing; });
        // Speaks of the last background write: after a failure flush keeps returning false until a
        // later one succeeds, even once the error was logged.
        failed = writer_->lastFailed;
    }
    reportBackgroundFailure();
    return !failed;
}

void PreferencesStore::reportBackgroundFailure() {
    if (!writer_) return;
    std::optional<WriteFailure> failure;
    {
        std::lock_guard lock(writer_->mutex);
        // Taken and cleared in one step under the lock, so a failure is not logged twice; the
        // logging itself happens after the lock is released.
        failure = std::exchange(writer_->unreported, std::nullopt);
    }
    if (failure) Log::error("preferences store: " + failure->detail);
}

std::optional<std::filesystem::path> PreferencesStore::keepAside(std::string_view key,
                                                                 std::string_view value) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    int error = ec.value();
    std::optional<std::filesystem::path> kept;
    if (!ec) {
        // An existing copy is not overwritten: if the name is taken, -2, -3 and so on are tried
        // before .txt.
        kept = firstFreeName(
            folder_, fileNameSafe(key) + ".damaged-" + fileStamp(), ".txt",
            [&](const std::filesystem::path& target) {
                int writeError = 0;
                if (writeFileSynced(target, value, /*exclusive=*/true, &writeError)) return true;
                // The cleanup in writeFileSynced may have changed errno, and firstFreeName reads
                // it to tell a taken name from a real failure.
                errno = writeError;
                return false;
            },
            &error);
    }
    if (!kept) {
        Log::error("preferences store: could not keep a copy of \"" + std::string(key) + "\" in " +
                   folder_.string() + ": " + systemError(error));
        return std::nullopt;
    }
    syncFolder(folder_);
    return kept;
}

}  // namespace hr
