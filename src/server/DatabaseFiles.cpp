/*
 * Creates an SQLite database file and its lock file ahead of their first use.
 */
#include "server/DatabaseFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/storage/Database.h"

namespace hr::server {

namespace {

void createWithMode(const std::string& path, unsigned mode) {
    // O_EXCL makes the open fail with EEXIST when the file is already there, so the fchmod() below
    // touches only files created here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    ::fchmod(fd, mode);  // the umask may have taken bits the operator asked for
    ::close(fd);
}

}  // namespace

void createDatabaseFiles(const std::string& location, unsigned mode) {
    // An empty location and ":memory:" name no file to create.
    if (isPostgresLocation(location) || location.empty() || location == ":memory:") return;
    createWithMode(location, mode);
    createWithMode(location + ".server-lock", mode);
}

}  // namespace hr::server
