#pragma once
// The thread the local stand-ins answer from. A real SDK answers on threads of its own at times of
// its own; the stand-ins do answer on another thread, but at a frame chosen when the call was made,
// and the main thread waits while they do, so a headless run with the same seed and input still ends
// the same way.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::local_services {

class ServiceThread {
 public:
  ServiceThread();
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // From any thread: `job` runs on the service thread when frame `due` begins.
  void Post(uint64_t due, std::function<void()> job);
  // Main thread, as frame `frame` begins: runs the jobs due by then, in the order posted, and
  // returns once they have run. Jobs they post wait for a later frame.
  void RunDue(uint64_t frame);
  bool OnServiceThread() const { return std::this_thread::get_id() == worker_.get_id(); }
  size_t Waiting() const;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::pair<uint64_t, std::function<void()>>> waiting_;
  std::vector<std::function<void()>> batch_;
  bool batch_running_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace platform::local_services
