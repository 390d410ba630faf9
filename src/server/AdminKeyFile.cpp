/*
 * Creates the admin key file through an exclusive open, whose result decides the path. Success
 * means a fresh file that this call must fill, an existing file is only inspected, and other
 * errors return 1. A file that could not be fully written is removed, so the next run does not
 * mistake it for a kept key.
 */
#include "server/AdminKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "server/Crypto.h"

namespace hr::server {

int initAdminKeyFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    initCrypto();
    // O_EXCL: never replace a key that clients already use; O_NOFOLLOW: never write through a
    // link someone else placed.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        struct stat st {};
        // lstat examines a link itself, so a symbolic link is refused even when it leads to a
        // plain file.
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // Loose permissions only warn: mode 0640 leaves 040 here, yet the call still returns
            // 0.
            if (st.st_mode & 077)
                err << "heroes-road-server: " << file.string() << " is readable by others; chmod 600 it\n";
            out << "admin key kept in " << file.string() << "\n";
            return 0;
        }
        err << "heroes-road-server: " << file.string() << " exists and is not a plain file\n";
        return 1;
    }
    if (fd < 0) {
        err << "heroes-road-server: cannot create " << file.string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::string line = newSessionTicket() + "\n";  // 32 random bytes as hex
    // The umask can narrow the mode given to open, so fchmod sets it exactly. A short write counts
    // as failure: all 65 bytes, 64 hex digits and the newline, must go out.
    bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                   ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even after a failed
    // write.
    written = ::close(fd) == 0 && written;
    if (!written) {
        err << "heroes-road-server: cannot write " << file.string() << ": " << std::strerror(errno) << "\n";
        ::unlink(file.c_str());
        return 1;
    }
    out << "admin key written to " << file.string() << " (mode 0600)\n";
    return 0;
}

}  // namespace hr::server
