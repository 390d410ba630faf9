#include "server/storage/Database.h"

#include <algorithm>
#include <future>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/Log.h"
#include "server/storage/Schema.h"

namespace hr::server {

namespace {
// Named so that profiles and per-thread CPU counts (top -H, /proc) tell the writer apart.
void nameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}
}  // namespace

Database::Database(std::string location, size_t maxBatch, size_t postgresWriters)
    : location_(std::move(location)), maxBatch_(maxBatch == 0 ? 1 : maxBatch) {
    auto first = openSqlConnection(location_);
    dialect_ = first->dialect();
    migrateSchema(*first);
    if (dialect_ == SqlDialect::Sqlite) {
        // A checkpoint copies the WAL into the database file and syncs it, which stalls every
        // write queued behind it when the writer does it. So the writer never checkpoints on
        // its own; a thread of its own copies the WAL while the writer goes on. That alone
        // never lets the WAL start over (new frames keep arriving while it copies), so once the
        // WAL passes 64 MB the checkpoint thread asks the writer, between two batches, for a
        // last checkpoint of the few frames still left: cheap, and the next write restarts the
        // WAL from its beginning.
        first->executeScript("PRAGMA wal_autocheckpoint=0");
        checkpointThread_ = std::thread([this] { checkpointLoop(); });
    }
    const size_t writers = dialect_ == SqlDialect::Postgres ? std::max<size_t>(1, postgresWriters) : 1;
    for (size_t i = 0; i < writers; ++i) {
        writers_.push_back(std::make_unique<Writer>());
        writers_.back()->connection = i == 0 ? std::move(first) : openSqlConnection(location_);
    }
    for (auto& writer : writers_) writer->thread = std::thread([this, w = writer.get()] { writerLoop(*w); });
    writersRunning_ = true;
}

Database::~Database() {
    stop();
}

Database::Lease::Lease(Database& database) : db(database), uncaught(std::uncaught_exceptions()) {
    {
        std::lock_guard lock(db.poolMutex_);
        if (!db.idleReaders_.empty()) {
            connection = std::move(db.idleReaders_.back());
            db.idleReaders_.pop_back();
        }
    }
    if (!connection) connection = openSqlConnection(db.location_, ConnectionUse::Reads);
}

Database::Lease::~Lease() {
    // A connection that failed mid-read may be broken; a fresh one replaces it next time.
    if (std::uncaught_exceptions() > uncaught) return;
    std::lock_guard lock(db.poolMutex_);
    db.idleReaders_.push_back(std::move(connection));
}

void Database::write(uint64_t orderKey, WriteOp op, WriteDone done) {
    {
        std::lock_guard lock(queueMutex_);
        if (!stopping_) {
            Writer& writer = *writers_[orderKey % writers_.size()];
            writer.queue.push_back(PendingWrite{std::move(op), std::move(done)});
            writer.ready.notify_one();
            return;
        }
    }
    done(std::make_exception_ptr(SqlError("the server is shutting down")));
}

void Database::writeAndWait(WriteOp op) {
    std::promise<void> finished;
    auto future = finished.get_future();
    write(std::move(op), [&finished](std::exception_ptr error) {
        if (error)
            finished.set_exception(error);
        else
            finished.set_value();
    });
    future.get();
}

void Database::stop() {
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_ && !writersRunning_) return;
        stopping_ = true;
        for (auto& writer : writers_) writer->ready.notify_all();
    }
    for (auto& writer : writers_)
        if (writer->thread.joinable()) writer->thread.join();
    writersRunning_ = false;
    {
        std::lock_guard lock(queueMutex_);
        writerFinished_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
}

namespace {
// Answers (busy, frames in the WAL, frames copied into the database).
const SqlStatement kCheckpoint("PRAGMA wal_checkpoint(PASSIVE)");
// The writer's own checkpoint syncs the files (three syncs of a few pages, a few milliseconds on a
// real disk), and every write waits meanwhile; asked only once the checkpoint thread has left it
// this few frames to copy, it is over soonest. Under the game's full load the WAL reaches 64 MB
// in about two seconds (16 MB made it four such waits a second). Past four times the size it is
// asked anyway, so that a steady stream of writes cannot grow the WAL for ever.
constexpr int64_t kWalRestartFrames = 16384;  // 64 MB of 4 KB pages
constexpr int64_t kWalRestartLeftOver = 64;
constexpr int64_t kWalForcedRestartFrames = 4 * kWalRestartFrames;
}  // namespace

namespace {
// SQLite syncs the database file only in a checkpoint that copies the whole WAL, which here is
// the writer's short one: the pages that every earlier checkpoint copied would all be written out
// in that sync (30-70 ms on a real disk, while every write waits). And that checkpoint first syncs
// the WAL written since the last one. Both are synced here instead, off the writer's path, so that
// the writer's own syncs find only its last few pages to write.
void syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // no WAL at the moment: nothing to sync
    if (::fdatasync(fd) != 0) Log::error("event=database_sync_failed");
    ::close(fd);
}
}  // namespace

void Database::checkpointLoop() {
    nameThisThread("hr-checkpoint");
    std::unique_ptr<SqlConnection> connection;
    bool catchingUp = false;
    int64_t lastCopied = -1;
    std::unique_lock lock(queueMutex_);
    for (;;) {
        const bool finished = checkpointWake_.wait_for(lock, std::chrono::milliseconds(catchingUp ? 0 : 100),
                                                       [this] { return writerFinished_; });
        lock.unlock();
        try {
            // Opened as a reader: a checkpoint writes the file but reads no page of it, and a
            // mapping would only be remapped each time the copy grows the file.
            if (!connection) connection = openSqlConnection(location_, ConnectionUse::Reads);
            if (finished) {
                // The writer is done, so the WAL can be emptied completely.
                connection->executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
            } else {
                auto rows = connection->query(kCheckpoint, {});
                const int64_t walFrames = rows.empty() ? 0 : rows.front().integer(1);
                const int64_t copied = rows.empty() ? 0 : rows.front().integer(2);
                const int64_t leftOver = walFrames - copied;
                // A restarted WAL counts from nothing again.
                const int64_t copiedNow = copied >= lastCopied ? copied - lastCopied : copied;
                const bool overSize = walFrames > kWalRestartFrames;
                if (copiedNow > 0) syncFile(location_);
                // The writer is asked once a round copied and synced only a few frames, so that
                // few arrived meanwhile as well.
                const bool nearlyDone = leftOver <= kWalRestartLeftOver && copiedNow <= kWalRestartLeftOver;
                const bool restart = (overSize && nearlyDone) || walFrames > kWalForcedRestartFrames;
                if (restart) {
                    syncFile(location_ + "-wal");
                    walRestartWanted_ = true;
                }
                // Past the size the checkpoints run back to back while they get on, until only a
                // few frames are left for the writer; never while idle or held up by a reader.
                catchingUp = overSize && !restart && copiedNow > 0;
                lastCopied = copied;
            }
        } catch (const std::exception& e) {
            Log::error(std::string("event=checkpoint_failed reason=\"") + e.what() + "\"");
            connection.reset();
        }
        lock.lock();
        if (finished) return;
    }
}

WriterStats Database::writerStats() const {
    std::lock_guard lock(queueMutex_);
    WriterStats s = stats_;
    for (const auto& writer : writers_) s.queued += writer->queue.size();
    return s;
}

void Database::writerLoop(Writer& writer) {
    nameThisThread("hr-writer");
    std::vector<PendingWrite> batch;
    while (runNextBatch(writer, batch)) {
        batch.clear();
        if (walRestartWanted_.exchange(false)) {
            try {
                if (writer.connection) writer.connection->query(kCheckpoint, {});
            } catch (const std::exception& e) {
                Log::error(std::string("event=checkpoint_failed reason=\"") + e.what() + "\"");
            }
        }
    }
}

bool Database::runWrites(SqlConnection& writer, std::vector<PendingWrite>& batch,
                         std::vector<std::exception_ptr>& results, bool eachInSavepoint) {
    writer.begin();
    for (size_t i = 0; i < batch.size(); ++i) {
        if (eachInSavepoint) writer.savepoint();
        const int64_t changesBefore = writer.changeMark();
        // A write refused before it changed anything needs no undoing. One that failed half-way,
        // or on a database error (after which PostgreSQL refuses the rest of the transaction),
        // is undone by its savepoint, or else only with the whole transaction.
        bool needsUndo = false;
        try {
            batch[i].op(writer);
            // Alone in its savepoint, a write's statements sent without waiting must have run
            // before its outcome is known; in the batch as a whole the commit finds out.
            if (eachInSavepoint) writer.flush();
        } catch (const SqlError&) {
            results[i] = std::current_exception();
            needsUndo = true;
        } catch (...) {
            results[i] = std::current_exception();
            needsUndo = writer.changeMark() != changesBefore;
        }
        if (eachInSavepoint) {
            if (results[i]) writer.rollbackToSavepoint();
            writer.releaseSavepoint();
        } else if (needsUndo) {
            writer.rollback();
            return false;
        }
    }
    if (eachInSavepoint) return true;
    try {
        writer.commit();
    } catch (const SqlEarlierStatementFailed&) {
        // One of the writes failed only now; which one, the run with savepoints tells.
        writer.rollback();
        return false;
    }
    return true;
}

bool Database::runNextBatch(Writer& w, std::vector<PendingWrite>& batch) {
    {
        std::unique_lock lock(queueMutex_);
        w.ready.wait(lock, [this, &w] { return stopping_ || !w.queue.empty(); });
        if (w.queue.empty()) return false;  // stopping, and everything is written
        while (!w.queue.empty() && batch.size() < maxBatch_) {
            batch.push_back(std::move(w.queue.front()));
            w.queue.pop_front();
        }
    }
    std::unique_ptr<SqlConnection>& writer = w.connection;
    std::vector<std::exception_ptr> results(batch.size());
    std::exception_ptr batchError;
    try {
        if (!writer) writer = openSqlConnection(location_);
        // Nearly every batch commits as it is; a savepoint around each write, which costs a
        // copy of every page it touches, is only paid again for a batch in which one failed.
        if (!runWrites(*writer, batch, results, false)) {
            results.assign(batch.size(), nullptr);
            runWrites(*writer, batch, results, true);
            writer->commit();
        }
    } catch (const std::exception& e) {
        batchError = std::current_exception();
        Log::error(std::string("event=write_batch_failed reason=\"") + e.what() + "\"");
        try {
            if (writer) writer->rollback();
        } catch (...) {
        }
        writer.reset();  // reopened for the next batch
    }
    {
        std::lock_guard lock(queueMutex_);
        ++stats_.batches;
        stats_.writes += batch.size();
        if (batchError) ++stats_.failedCommits;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i].done(batchError ? batchError : results[i]);
        } catch (const std::exception& e) {
            Log::error(std::string("event=write_completion_failed reason=\"") + e.what() + "\"");
        }
    }
    return true;
}

}  // namespace hr::server
