/*
 * Runs posted tasks on a fixed set of threads, which take them from one queue in the order they
 * were posted. The mutex guards the queue and the stop flag, and the condition variable wakes a
 * thread for each.
 */
#include "server/TaskPool.h"

namespace hr::server {

TaskPool::TaskPool(size_t threads, size_t maxQueued) : maxQueued_(maxQueued) {
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock lock(mutex_);
                    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                    // Woken with an empty queue means stopping; while tasks remain they are still
                    // run, which is how the destructor drains the queue.
                    if (tasks_.empty()) return;
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
                // Run without the lock, so other threads can take tasks and a task may itself
                // post.
                task();
            }
        });
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
}

void TaskPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

bool TaskPool::tryPost(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // Counts waiting tasks only, including those from post(), not the ones running.
        if (tasks_.size() >= maxQueued_) return false;
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    return true;
}

}  // namespace hr::server
