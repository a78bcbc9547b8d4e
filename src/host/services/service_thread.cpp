/*
 * Runs posted jobs on one worker thread in step with the game's frames. RunDue splits off the jobs
 * that are due, hands them over as a batch and sleeps until Work has run them. One mutex guards
 * the queue, the batch and both flags, and is open while jobs run, so a job may itself call Post.
 */
#include "host/services/service_thread.h"

#include <exception>

#include "platform/log.h"

namespace platform::local_services {

ServiceThread::ServiceThread() : worker_([this] { Work(); }) {}

ServiceThread::~ServiceThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void ServiceThread::Post(uint64_t due, std::function<void()> job) {
  if (!job) return;
  std::lock_guard lock(mutex_);
  waiting_.emplace_back(due, std::move(job));
}

size_t ServiceThread::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void ServiceThread::RunDue(uint64_t frame) {
  std::unique_lock lock(mutex_);
  std::vector<std::function<void()>> due;
  std::vector<std::pair<uint64_t, std::function<void()>>> later;
  // At frame 10, jobs posted for 9, 12 and 10 split into 9 and 10, run in that order, and 12,
  // which stays queued.
  for (auto& [when, job] : waiting_) {
    if (when <= frame)
      due.push_back(std::move(job));
    else
      later.emplace_back(when, std::move(job));
  }
  waiting_ = std::move(later);
  if (due.empty()) return;
  batch_ = std::move(due);
  batch_running_ = true;
  wake_.notify_all();
  // Waiting releases the mutex, which Work needs to take the batch.
  done_.wait(lock, [this] { return !batch_running_; });
}

void ServiceThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || batch_running_; });
    if (stop_) return;
    std::vector<std::function<void()>> batch = std::move(batch_);
    batch_.clear();
    lock.unlock();
    for (auto& job : batch) {
      // A std::exception that left the thread's function would end the program.
      try {
        job();
      } catch (const std::exception& e) {
        log::Error(std::string("[Services] an answer failed: ") + e.what());
      }
    }
    lock.lock();
    batch_running_ = false;
    done_.notify_all();
  }
}

}  // namespace platform::local_services
