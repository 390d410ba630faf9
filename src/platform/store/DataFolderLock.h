#pragma once
// One game at a time on a data folder. Two games on the same folder undo each other's saves, and
// a game that starts removes the other's write under way, so the first game to start holds the
// folder: an advisory lock (flock) on a file in it, which the system releases when that game
// ends, however it ends. A game that finds the folder held must not touch anything in it.

#include <filesystem>
#include <string>

namespace hr {

class DataFolderLock {
public:
    static constexpr const char* fileName = "lock";

    enum class State {
        Held,           // this game holds the folder
        HeldByAnother,  // another game that runs now holds it
        Unavailable,    // no lock file can be made or opened (a read-only folder): nobody can
                        // write there, so nobody needs to hold it
    };

    // Creates the folder when needed and takes the lock, without waiting.
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The holder's process id as it wrote it into the lock file, or 0 when unknown.
    long holderProcess() const { return holderProcess_; }
    // Why the lock is not held, for the log; empty when it is.
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holderProcess_ = 0;
    std::string problem_;
};

}  // namespace hr
