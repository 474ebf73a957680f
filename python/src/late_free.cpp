#include "python/src/late_free.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct Reaper {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<RetiredTasks> waiting;  // runs still to free, oldest first
  bool closing = false;              // the module goes: free what is left and end
  std::thread thread;

  void run() {
    std::unique_lock guard(lock);
    for (;;) {
      changed.wait(guard, [&] { return closing || !waiting.empty(); });
      if (waiting.empty()) return;
      RetiredTasks tasks = std::move(waiting.front());
      waiting.pop_front();
      guard.unlock();
      tasks.clear();
      guard.lock();
    }
  }

  ~Reaper() {
    {
      std::lock_guard guard(lock);
      closing = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }
};

Reaper reaper;

}  // namespace

void free_later(RetiredTasks tasks) {
  if (tasks.empty()) return;
  std::lock_guard guard(reaper.lock);
  if (!reaper.thread.joinable()) {
    try {
      reaper.thread = std::thread([] { reaper.run(); });
    } catch (const std::system_error&) {
      // No thread to be had: they are freed here, now.
      return;
    }
  }
  reaper.waiting.push_back(std::move(tasks));
  reaper.changed.notify_all();
}
