#pragma once
// A few threads for slow work (password hashing) that must not hold up the network threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hr::server {

class TaskPool {
  public:
    explicit TaskPool(size_t threads);
    ~TaskPool();  // finishes the queued tasks
    void post(std::function<void()> task);

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace hr::server
