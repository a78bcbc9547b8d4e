/*
 * Keeps a bounded queue of notices as a system of the engine and logs each text as it comes in.
 * Posting creates the board when there is none, while taking only looks for one, so a take with no
 * board returns an empty list.
 */
#include "platform/notice.h"

#include <deque>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

// The engine's queue, as one of its systems: made on the first notice, gone with the engine.
class NoticeBoard final : public EngineSystem {
 public:
  explicit NoticeBoard(Engine&) {}

  void Post(std::string text) {
    // Checked before the push, so the queue never exceeds the limit: with 8 waiting, a ninth post
    // logs and drops the front one, the oldest, first.
    if (pending_.size() >= kMaxPendingNotices) {
      log::Debug("[Notice] dropped, nothing took it: " + pending_.front());
      pending_.pop_front();
    }
    pending_.push_back(std::move(text));
  }

  std::vector<std::string> Take() {
    std::vector<std::string> taken(std::make_move_iterator(pending_.begin()),
                                   std::make_move_iterator(pending_.end()));
    pending_.clear();
    return taken;
  }

 private:
  std::deque<std::string> pending_;
};

}  // namespace

void PostNotice(Engine& engine, std::string text) {
  if (text.empty()) return;
  log::Info("[Notice] " + text);
  engine.System<NoticeBoard>().Post(std::move(text));
}

void PostNotice(std::string text) {
  if (HasCurrent()) {
    // The other overload does its own empty check and logging, so nothing is logged twice.
    PostNotice(CurrentEngine(), std::move(text));
  } else if (!text.empty()) {
    log::Info("[Notice] " + text);
  }
}

std::vector<std::string> TakeNotices(Engine& engine) {
  NoticeBoard* board = engine.FindSystem<NoticeBoard>();
  return board ? board->Take() : std::vector<std::string>{};
}

std::vector<std::string> TakeNotices() {
  return HasCurrent() ? TakeNotices(CurrentEngine()) : std::vector<std::string>{};
}

}  // namespace platform
