#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>

namespace hr {

namespace {

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

long readProcessId(int fd) {
    std::array<char, 32> text{};
    const ssize_t got = ::pread(fd, text.data(), text.size() - 1, 0);
    long pid = 0;
    if (got > 0) std::from_chars(text.data(), text.data() + got, pid);
    return pid;
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = folder_ / fileName;
    bool writable = true;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A lock file made earlier can still be locked in a folder that became read-only.
        const int openError = errno;
        writable = false;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            problem_ = "cannot make the lock file " + path.string() + ": " + systemError(openError);
            return;
        }
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int lockError = errno;
        if (lockError == EWOULDBLOCK) {
            state_ = State::HeldByAnother;
            holderProcess_ = readProcessId(fd_);
            problem_ = path.string() + " is held by another game" +
                       (holderProcess_ ? " (process " + std::to_string(holderProcess_) + ")" : std::string());
        } else {
            problem_ = "cannot lock " + path.string() + ": " + systemError(lockError);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    if (writable) {
        // Only for the message of a game that finds the folder held.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
            // The lock holds without it.
        }
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace hr
