#include "server/storage/SqliteWalBuffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hr::server {

namespace {

sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs walBufferingVfs;
sqlite3_io_methods walMethods;

// The WAL is a 32-byte header (the page size at bytes 8-11) and then frames: a 24-byte header
// (bytes 4-7 hold the database size after a commit, zero in the frames before it) and a page.
constexpr sqlite3_int64 kWalHeaderBytes = 32;
constexpr sqlite3_int64 kFrameHeaderBytes = 24;
// Past this the gathered writes go out anyway (a batch's commit is usually a few hundred KB).
constexpr size_t kMaxBuffered = 4 << 20;
// SQLite's unix file writes at most 128 KB - 1 in one call (it masks the length), so the
// gathered writes are handed over in pieces below that.
constexpr size_t kMaxWriteCall = 31 * 4096;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool isPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// Bumped whenever a connection of this process shortens a WAL, so that every mapping of one
// learns its size again before it trusts what it knew.
std::atomic<uint64_t> walTruncations{0};

// The WAL's pages are read back by the writer (those that left its cache) and copied out by
// every checkpoint, a pread() each; read through a mapping of the file they cost a copy. A
// mapping is only read where the file is known to reach (touching one past the file's end
// faults), which SQLite's locking already guarantees for every frame it reads: frames are read
// only up to the end of a committed snapshot, and the file is shortened only when no reader
// holds one. Anything else (a read past what is mapped, or a file that cannot be mapped) is
// read from the file as before.
class WalMapping {
  public:
    static constexpr size_t kMappedBytes = size_t{1} << 30;

    void open(const char* path) {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        void* base = mmap(nullptr, kMappedBytes, PROT_READ, MAP_SHARED, fd_, 0);
        if (base == MAP_FAILED) return close();
        base_ = static_cast<const char*>(base);
    }

    void close() {
        if (base_) munmap(const_cast<char*>(base_), kMappedBytes);
        if (fd_ >= 0) ::close(fd_);
        base_ = nullptr;
        fd_ = -1;
    }

    // Copies the range if the file is known to hold it; false leaves the read to the file.
    bool read(void* out, int amount, sqlite3_int64 offset) {
        if (!base_ || offset < 0 || static_cast<uint64_t>(offset) + amount > kMappedBytes) return false;
        const sqlite3_int64 end = offset + amount;
        if (end > knownSize_ || truncationsSeen_ != walTruncations.load(std::memory_order_acquire))
            learnSize();
        if (end > knownSize_) return false;
        std::memcpy(out, base_ + offset, static_cast<size_t>(amount));
        return true;
    }

    // What this connection has itself written or measured.
    void reaches(sqlite3_int64 end) { knownSize_ = std::max(knownSize_, end); }
    void measured(sqlite3_int64 size) { knownSize_ = size; }

  private:
    void learnSize() {
        truncationsSeen_ = walTruncations.load(std::memory_order_acquire);
        struct stat st;
        knownSize_ = fstat(fd_, &st) == 0 ? st.st_size : 0;
    }

    int fd_ = -1;
    const char* base_ = nullptr;
    sqlite3_int64 knownSize_ = 0;
    uint64_t truncationsSeen_ = 0;
};

struct BufferedWal {
    sqlite3_file base;  // first, as SQLite expects; its methods are walMethods
    sqlite3_file* real;
    WalMapping mapping;
    std::string pending;  // writes not yet in the file, from offset pendingStart on
    sqlite3_int64 pendingStart = 0;
    uint32_t pageSize = 0;  // 0 until known; meanwhile every write goes straight through

    int flush() {
        int rc = SQLITE_OK;
        for (size_t done = 0; done < pending.size() && rc == SQLITE_OK; done += kMaxWriteCall) {
            const size_t piece = std::min(kMaxWriteCall, pending.size() - done);
            rc = real->pMethods->xWrite(real, pending.data() + done, static_cast<int>(piece),
                                        pendingStart + static_cast<sqlite3_int64>(done));
        }
        if (rc == SQLITE_OK) mapping.reaches(pendingStart + static_cast<sqlite3_int64>(pending.size()));
        // Written or not, the writes are answered by this result and are not tried again.
        pending.clear();
        return rc;
    }

    // From the header being written, or else from the file's own (an existing WAL is appended
    // to without its header being written again).
    void learnPageSize(const void* data, int amount, sqlite3_int64 offset) {
        if (pageSize) return;
        unsigned char header[kWalHeaderBytes];
        if (offset == 0 && amount >= kWalHeaderBytes)
            std::memcpy(header, data, kWalHeaderBytes);
        else if (!pending.empty() || real->pMethods->xRead(real, header, kWalHeaderBytes, 0) != SQLITE_OK)
            return;
        if (isPageSize(bigEndian32(header + 8))) pageSize = bigEndian32(header + 8);
    }

    bool overlapsPending(sqlite3_int64 offset, int amount) const {
        return !pending.empty() && offset < pendingStart + static_cast<sqlite3_int64>(pending.size()) &&
               offset + amount > pendingStart;
    }

    // Whatever the pieces SQLite writes a frame in, a commit ends where a frame ends whose
    // header says so. When that header is not in the buffer, or the layout is not known, the
    // writes go out rather than risk holding back a commit.
    bool endsCommit() const {
        if (!pageSize) return true;
        const sqlite3_int64 frameBytes = pageSize + kFrameHeaderBytes;
        const sqlite3_int64 end = pendingStart + static_cast<sqlite3_int64>(pending.size());
        if (end < kWalHeaderBytes + frameBytes || (end - kWalHeaderBytes) % frameBytes != 0) return false;
        const sqlite3_int64 header = end - frameBytes;
        if (header < pendingStart) return true;
        const auto* h = reinterpret_cast<const unsigned char*>(pending.data() + (header - pendingStart));
        return bigEndian32(h + 4) != 0;
    }
};

BufferedWal* wal(sqlite3_file* file) {
    return reinterpret_cast<BufferedWal*>(file);
}

int walClose(sqlite3_file* file) {
    BufferedWal* w = wal(file);
    const int flushed = w->flush();
    const int closed = w->real->pMethods->xClose(w->real);
    w->mapping.close();
    w->~BufferedWal();
    return flushed != SQLITE_OK ? flushed : closed;
}

int walRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    BufferedWal* w = wal(file);
    // Only what this connection wrote and has not handed over can be missing from the file:
    // frames of a commit not yet complete, which no other connection reads. A read elsewhere
    // (the writer reading back older pages, between the writes of a batch) leaves them gathered.
    if (w->overlapsPending(offset, amount))
        if (int rc = w->flush(); rc != SQLITE_OK) return rc;
    if (w->mapping.read(out, amount, offset)) return SQLITE_OK;
    return w->real->pMethods->xRead(w->real, out, amount, offset);
}

int walWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    BufferedWal* w = wal(file);
    const bool follows = !w->pending.empty() &&
                         offset == w->pendingStart + static_cast<sqlite3_int64>(w->pending.size());
    if (!follows) {
        if (int rc = w->flush(); rc != SQLITE_OK) return rc;
        w->pendingStart = offset;
    }
    w->learnPageSize(data, amount, offset);
    w->pending.append(static_cast<const char*>(data), static_cast<size_t>(amount));
    if (w->endsCommit() || w->pending.size() >= kMaxBuffered) return w->flush();
    return SQLITE_OK;
}

int walTruncate(sqlite3_file* file, sqlite3_int64 size) {
    BufferedWal* w = wal(file);
    if (int rc = w->flush(); rc != SQLITE_OK) return rc;
    const int rc = w->real->pMethods->xTruncate(w->real, size);
    walTruncations.fetch_add(1, std::memory_order_acq_rel);
    return rc;
}

int walSync(sqlite3_file* file, int flags) {
    BufferedWal* w = wal(file);
    if (int rc = w->flush(); rc != SQLITE_OK) return rc;
    return w->real->pMethods->xSync(w->real, flags);
}

int walFileSize(sqlite3_file* file, sqlite3_int64* size) {
    BufferedWal* w = wal(file);
    if (int rc = w->flush(); rc != SQLITE_OK) return rc;
    const int rc = w->real->pMethods->xFileSize(w->real, size);
    if (rc == SQLITE_OK) w->mapping.measured(*size);
    return rc;
}

int walLock(sqlite3_file* file, int level) {
    return wal(file)->real->pMethods->xLock(wal(file)->real, level);
}
int walUnlock(sqlite3_file* file, int level) {
    return wal(file)->real->pMethods->xUnlock(wal(file)->real, level);
}
int walCheckReservedLock(sqlite3_file* file, int* out) {
    return wal(file)->real->pMethods->xCheckReservedLock(wal(file)->real, out);
}
int walFileControl(sqlite3_file* file, int op, void* arg) {
    BufferedWal* w = wal(file);
    if (int rc = w->flush(); rc != SQLITE_OK) return rc;
    return w->real->pMethods->xFileControl(w->real, op, arg);
}
int walSectorSize(sqlite3_file* file) {
    return wal(file)->real->pMethods->xSectorSize(wal(file)->real);
}
int walDeviceCharacteristics(sqlite3_file* file) {
    return wal(file)->real->pMethods->xDeviceCharacteristics(wal(file)->real);
}

// The database file itself is SQLite's own but for one call. A checkpoint that copies the whole
// WAL truncates the file to the database's size before it syncs it, nearly always to the size it
// already has; on ext4 that is still a truncation (a journal handle, and the preallocated blocks
// dropped) which the sync must then commit, several milliseconds while every write waits for the
// writer's checkpoint. A truncation to the file's own size changes nothing and is skipped.
struct DatabaseFile {
    sqlite3_file base;  // first; its methods are databaseMethods
    sqlite3_file* real;
};
sqlite3_io_methods databaseMethods;

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<DatabaseFile*>(file)->real;
}

int databaseTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    sqlite3_int64 current = 0;
    if (real->pMethods->xFileSize(real, &current) == SQLITE_OK && current == size) return SQLITE_OK;
    return real->pMethods->xTruncate(real, size);
}

void fillDatabaseMethods(const sqlite3_io_methods& real) {
    databaseMethods = sqlite3_io_methods{};
    databaseMethods.iVersion = real.iVersion;
    databaseMethods.xClose = [](sqlite3_file* f) {
        sqlite3_file* r = realOf(f);
        return r->pMethods->xClose(r);
    };
    databaseMethods.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xRead(realOf(f), out, n, at);
    };
    databaseMethods.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xWrite(realOf(f), in, n, at);
    };
    databaseMethods.xTruncate = databaseTruncate;
    databaseMethods.xSync = [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); };
    databaseMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return realOf(f)->pMethods->xFileSize(realOf(f), size);
    };
    databaseMethods.xLock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); };
    databaseMethods.xUnlock = [](sqlite3_file* f, int level) {
        return realOf(f)->pMethods->xUnlock(realOf(f), level);
    };
    databaseMethods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
    };
    databaseMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
    };
    databaseMethods.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
    databaseMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
    };
    databaseMethods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
    };
    databaseMethods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
    };
    databaseMethods.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
    databaseMethods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
    };
    databaseMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return realOf(f)->pMethods->xFetch(realOf(f), at, n, out);
    };
    databaseMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), at, page);
    };
}

int openDatabaseFile(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* d = reinterpret_cast<DatabaseFile*>(file);
    d->base.pMethods = nullptr;
    d->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(BufferedWal));
    const int rc = baseVfs->xOpen(baseVfs, name, d->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (d->real->pMethods) d->real->pMethods->xClose(d->real);
        return rc;
    }
    // Every file of the base VFS has the same methods; they are known from the first one opened.
    static std::once_flag filled;
    std::call_once(filled, [&] { fillDatabaseMethods(*d->real->pMethods); });
    d->base.pMethods = &databaseMethods;
    return SQLITE_OK;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return openDatabaseFile(name, file, flags, outFlags);
    if (!(flags & SQLITE_OPEN_WAL)) return baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
    auto* w = new (file) BufferedWal{};
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(BufferedWal));
    const int rc = baseVfs->xOpen(baseVfs, name, w->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (w->real->pMethods) w->real->pMethods->xClose(w->real);
        w->~BufferedWal();
        return rc;
    }
    w->mapping.open(name);
    w->base.pMethods = &walMethods;
    return SQLITE_OK;
}

void registerVfs() {
    baseVfs = sqlite3_vfs_find(nullptr);
    walMethods = sqlite3_io_methods{};
    walMethods.iVersion = 1;  // no shared memory or mapping: SQLite uses neither on a WAL file
    walMethods.xClose = walClose;
    walMethods.xRead = walRead;
    walMethods.xWrite = walWrite;
    walMethods.xTruncate = walTruncate;
    walMethods.xSync = walSync;
    walMethods.xFileSize = walFileSize;
    walMethods.xLock = walLock;
    walMethods.xUnlock = walUnlock;
    walMethods.xCheckReservedLock = walCheckReservedLock;
    walMethods.xFileControl = walFileControl;
    walMethods.xSectorSize = walSectorSize;
    walMethods.xDeviceCharacteristics = walDeviceCharacteristics;

    // Everything but opening a file is the base VFS's own: its functions are called with it.
    walBufferingVfs = sqlite3_vfs{};
    walBufferingVfs.iVersion = 2;
    walBufferingVfs.szOsFile = static_cast<int>(sizeof(BufferedWal)) + baseVfs->szOsFile;
    walBufferingVfs.mxPathname = baseVfs->mxPathname;
    walBufferingVfs.zName = "hr-wal-buffering";
    walBufferingVfs.xOpen = openFile;
    walBufferingVfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        return baseVfs->xDelete(baseVfs, name, syncDir);
    };
    walBufferingVfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return baseVfs->xAccess(baseVfs, name, flags, out);
    };
    walBufferingVfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return baseVfs->xFullPathname(baseVfs, name, size, out);
    };
    walBufferingVfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return baseVfs->xDlOpen(baseVfs, name); };
    walBufferingVfs.xDlError = [](sqlite3_vfs*, int size, char* out) { baseVfs->xDlError(baseVfs, size, out); };
    walBufferingVfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
        return baseVfs->xDlSym(baseVfs, handle, symbol);
    };
    walBufferingVfs.xDlClose = [](sqlite3_vfs*, void* handle) { baseVfs->xDlClose(baseVfs, handle); };
    walBufferingVfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
        return baseVfs->xRandomness(baseVfs, size, out);
    };
    walBufferingVfs.xSleep = [](sqlite3_vfs*, int micros) { return baseVfs->xSleep(baseVfs, micros); };
    walBufferingVfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return baseVfs->xCurrentTime(baseVfs, out); };
    walBufferingVfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
        return baseVfs->xGetLastError(baseVfs, size, out);
    };
    walBufferingVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
        return baseVfs->xCurrentTimeInt64(baseVfs, out);
    };
    sqlite3_vfs_register(&walBufferingVfs, 0);
}

}  // namespace

const char* walBufferingVfsName() {
    static std::once_flag registered;
    std::call_once(registered, registerVfs);
    return walBufferingVfs.zName;
}

}  // namespace hr::server
