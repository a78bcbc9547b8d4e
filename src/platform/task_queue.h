#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed to the main thread from anywhere. Tasks run in the order queued, once per frame; a task
// queued while the queue runs waits for the next run, so a show or hide never lands inside the call
// that asked for it.
class TaskQueue {
 public:
  void Enqueue(std::function<void()> task);
  void RunAll();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::vector<std::function<void()>> running_;
};

}  // namespace platform
