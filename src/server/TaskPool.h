#pragma once
// A few threads for slow work (password hashing) that must not hold up the network threads.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hr::server {

class TaskPool {
  public:
    // At most `maxQueued` tasks wait for a thread when they come through tryPost().
    explicit TaskPool(size_t threads, size_t maxQueued = SIZE_MAX);
    ~TaskPool();  // finishes the queued tasks
    void post(std::function<void()> task);
    // False, and the task dropped, when `maxQueued` tasks are already waiting.
    bool tryPost(std::function<void()> task);

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    size_t maxQueued_;
    std::vector<std::thread> threads_;
};

}  // namespace hr::server
