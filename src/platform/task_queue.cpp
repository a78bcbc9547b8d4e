/*
 * Collects callables under a mutex, then swaps the batch out and runs it unlocked.
 */
#include "platform/task_queue.h"

namespace platform {

void TaskQueue::Enqueue(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void TaskQueue::RunAll() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(tasks_);
  }
  // The mutex is free here, so a task can call Enqueue without deadlocking.
  for (auto& task : running_) task();
  running_.clear();
}

size_t TaskQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace platform
