#pragma once
// The server's access to its database: a pool of reading connections and one writer thread.
//
// Reads run on the calling thread on a pooled connection. Writes are queued and run by the
// single writer, which commits everything waiting in one transaction (group commit): one
// disk sync is shared by a whole batch, and with SQLite there is never a lock to wait for.
// A write that fails is undone alone while the rest of its batch commits. A write's completion runs on the writer thread after its commit (or
// failure); only then may the caller acknowledge it.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace hr::server {

struct WriterStats {
    uint64_t batches = 0;
    uint64_t writes = 0;
    uint64_t failedCommits = 0;
    size_t queued = 0;
};

class Database {
  public:
    using WriteOp = std::function<void(SqlConnection&)>;
    // Null when the write is committed; otherwise why it is not.
    using WriteDone = std::function<void(std::exception_ptr)>;

    // Opens the database and brings its schema up to date.
    Database(std::string location, size_t maxBatch = 512);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <class Fn>
    auto read(Fn&& fn) {
        Lease lease(*this);
        return fn(*lease.connection);
    }

    void write(WriteOp op, WriteDone done);
    // Runs a write and waits for its commit; rethrows its failure.
    void writeAndWait(WriteOp op);

    // Finishes every queued write, then stops the writer. Further writes fail at once.
    void stop();

    WriterStats writerStats() const;
    SqlDialect dialect() const { return dialect_; }
    const std::string& location() const { return location_; }

  private:
    struct Lease {
        explicit Lease(Database& db);
        ~Lease();
        Database& db;
        std::unique_ptr<SqlConnection> connection;
        int uncaught;
    };
    struct PendingWrite {
        WriteOp op;
        WriteDone done;
    };

    void writerLoop();
    void runBatch(std::vector<PendingWrite>& batch);
    // One transaction over the batch; false when a write failed in a way that needs the whole
    // transaction undone (it is, and the caller runs the batch again with savepoints).
    bool runWrites(std::vector<PendingWrite>& batch, std::vector<std::exception_ptr>& results,
                   bool eachInSavepoint);
    void checkpointLoop();

    std::string location_;
    SqlDialect dialect_;
    size_t maxBatch_;

    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqlConnection>> idleReaders_;

    mutable std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<PendingWrite> queue_;
    bool stopping_ = false;
    bool writerFinished_ = false;
    WriterStats stats_;
    std::unique_ptr<SqlConnection> writer_;
    std::thread writerThread_;
    // SQLite only: moves the WAL into the database file off the writer's path (see .cpp).
    std::thread checkpointThread_;
    std::condition_variable checkpointWake_;
    std::atomic<bool> walRestartWanted_{false};
};

}  // namespace hr::server
