/*
 * Runs coroutines across frames: Start resumes a routine to its first wait, and Tick later resumes
 * those whose wait is over. Each wait is recorded in the promise of the coroutine that waits, and
 * Step follows child links to find it. An entry owns its top frame; a stopped or finished entry
 * gives up the frame but keeps its place until Tick erases it, so indexes hold during the walk.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

// Once logged, the exception goes no further: the coroutine reaches its final suspend, is marked
// done, and an awaiting parent continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("[Routine] stopped by an exception: ") + e.what());
  } catch (...) {
    log::Error("[Routine] stopped by an unknown exception");
  }
}

void detail::WaitAwaiter::await_suspend(Routine::handle_type h) {
  auto& p = h.promise();
  p.wait = kind;
  // The promise takes ownership of the raw pointer here and frees any earlier condition.
  p.condition.reset(condition);
  const TimeState& t = CurrentEngine().time();
  if (kind == Routine::WaitKind::ScaledUntil) p.until = t.time + seconds;
  if (kind == Routine::WaitKind::RealUntil) p.until = t.unscaledTime + seconds;
  // Stores the current frame: a wait begun in frame 10 ends at the first tick where the count
  // exceeds 10.
  if (kind == Routine::WaitKind::NextFrame) p.until = static_cast<double>(t.frameCount);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid() || routine.Done()) return 0;
  Entry e{next_id_++, owner, Handle<Component>(owner), routine.Release()};
  e.top.promise().wait = Routine::WaitKind::None;
  const RoutineId id = e.id;
  // The first leg runs inside the call, so a routine that never waits finishes before Start returns.
  const RoutineId outer = running_;
  running_ = id;
  e.top.resume();
  // Start may be called from inside another routine, so the outer id is put back to keep that one
  // protected from destruction while it runs.
  running_ = outer;
  // A routine that finished at once also returns 0, so 0 does not mean failure.
  if (e.top.promise().done) {
    e.top.destroy();
    return 0;
  }
  entries_.push_back(e);
  return id;
}

void RoutineScheduler::StopEntry(Entry& e) {
  if (!e.top || e.stopped) return;
  e.stopped = true;
  // A frame cannot be destroyed while it runs; Step destroys it when it yields.
  if (e.id != running_) std::exchange(e.top, {}).destroy();
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) StopEntry(e);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner_raw == owner) StopEntry(e);
}

void RoutineScheduler::StopAll() {
  for (auto& e : entries_) StopEntry(e);
  // During a tick the entries must stay, as Tick and Step still index into them.
  if (!ticking_) entries_.clear();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == id && e.top && !e.stopped; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.top && !e.stopped; }));
}

void RoutineScheduler::Step(size_t index) {
  Entry& e = entries_[index];
  if (!e.top || e.stopped) return;
  if (!e.owner) {
    StopEntry(e);
    return;
  }
  Routine::handle_type leaf = e.top;
  // Only the deepest unfinished child can be resumed; when it ends, its final suspend passes
  // control straight to its parent.
  while (leaf.promise().wait == Routine::WaitKind::Child && leaf.promise().child &&
         !leaf.promise().child.promise().done)
    leaf = leaf.promise().child;
  auto& p = leaf.promise();
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Child: ready = true; break;
    case Routine::WaitKind::NextFrame: ready = static_cast<double>(time_.frameCount) > p.until; break;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0 and still end a
    // wait until 1.0.
    case Routine::WaitKind::ScaledUntil: ready = time_.time >= p.until - 1e-9; break;
    case Routine::WaitKind::RealUntil: ready = time_.unscaledTime >= p.until - 1e-9; break;
    case Routine::WaitKind::Condition: ready = !p.condition || (*p.condition)(); break;
  }
  if (!ready) return;
  // Cleared before resuming, because the routine may record its next wait during the resume.
  p.wait = Routine::WaitKind::None;
  p.condition = nullptr;
  const RoutineId id = e.id;
  running_ = id;
  leaf.resume();
  running_ = 0;
  // The routine may have started others (entries_ may have moved) or stopped itself.
  Entry& after = entries_[index];
  if (after.stopped || after.top.promise().done) {
    after.stopped = true;
    if (after.top) std::exchange(after.top, {}).destroy();
  }
}

void RoutineScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  // Routines started during the tick wait for the next one: walk only what existed before.
  const size_t count = entries_.size();
  // Entries are only appended during the walk, so indexes below count stay valid.
  for (size_t i = 0; i < count; ++i) Step(i);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.top; }),
                 entries_.end());
  ticking_ = false;
}

RoutineId StartRoutine(Component* owner, Routine routine) {
  return CurrentEngine().routines().Start(owner, std::move(routine));
}
// Ids start at 1, so passing 0 matches nothing.
void StopRoutine(RoutineId id) { CurrentEngine().routines().Stop(id); }
void StopAllRoutines(const Component* owner) { CurrentEngine().routines().StopAllOf(owner); }

}  // namespace platform
