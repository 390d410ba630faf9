#pragma once
// The server's access to its database: a pool of reading connections and one writer thread.
//
// Reads run on the calling thread on a pooled connection. Writes are queued and run by the
// single writer, which commits everything waiting in one transaction (group commit): one
// disk sync is shared by a whole batch, and with SQLite there is never a lock to wait for.
// A write that fails is undone alone while the rest of its batch commits. A write's completion runs on the writer thread after its commit (or
// failure); only then may the caller acknowledge it.
//
// PostgreSQL is a server of its own that runs many transactions at once, and most of a batch's
// time there goes into waiting for the answer to each statement and then for the commit's
// disk. So there several writers, each with its own connection and its own queue, commit
// batches side by side. A write names what it must stay in order with (the player it is for):
// writes of one key always go to the same writer, so one player's writes still run one after
// the other in the order they came, as on SQLite.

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

    // Opens the database and brings its schema up to date. `postgresWriters`: how many
    // connections commit writes side by side on PostgreSQL (SQLite has one writer).
    Database(std::string location, size_t maxBatch = 512, size_t postgresWriters = 4);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <class Fn>
    auto read(Fn&& fn) {
        Lease lease(*this);
        return fn(*lease.connection);
    }

    void write(WriteOp op, WriteDone done) { write(0, std::move(op), std::move(done)); }
    // Writes of the same `orderKey` run in the order they were queued, one after the other.
    void write(uint64_t orderKey, WriteOp op, WriteDone done);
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

    struct Writer {
        std::unique_ptr<SqlConnection> connection;
        std::deque<PendingWrite> queue;  // under queueMutex_
        std::condition_variable ready;
        std::thread thread;
    };
    void writerLoop(Writer& writer);
    // Takes the writer's next batch and commits it; false once stopped and all is written.
    bool runNextBatch(Writer& writer, std::vector<PendingWrite>& batch);
    // The batch's writes in one transaction, committed unless `eachInSavepoint` (the caller
    // commits that run); false when a write failed in a way that needs the whole transaction
    // undone (it is, and the caller runs the batch again with savepoints).
    bool runWrites(SqlConnection& writer, std::vector<PendingWrite>& batch, std::vector<std::exception_ptr>& results,
                   bool eachInSavepoint);
    void checkpointLoop();

    std::string location_;
    SqlDialect dialect_;
    size_t maxBatch_;

    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqlConnection>> idleReaders_;

    mutable std::mutex queueMutex_;
    bool stopping_ = false;
    bool writerFinished_ = false;
    WriterStats stats_;
    std::vector<std::unique_ptr<Writer>> writers_;
    bool writersRunning_ = false;
    // SQLite only: moves the WAL into the database file off the writer's path (see .cpp).
    std::thread checkpointThread_;
    std::condition_variable checkpointWake_;
    std::atomic<bool> walRestartWanted_{false};
};

}  // namespace hr::server
