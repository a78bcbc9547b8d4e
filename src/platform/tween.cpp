// The tween runner and a tween's life: playing one tween, the handles' calls, and the manager that
// advances, pauses and kills them.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween_internal.h"

namespace platform {

// --- Playing one tween -------------------------------------------------------------------------------
//
// A tween's playhead (`position`) is seconds since its start, loops included. Render moves it and sets
// the target; the manager's Update, a parent sequence and Complete() all go through it, so callbacks
// fire the same way whoever drives the tween. Every callback may kill anything, this tween included:
// after each one the code checks `killed` before touching the tween again.

namespace detail {

namespace {

constexpr double kTimeEpsilon = 1e-5;  // frame times are floats: 25 x 0.02f falls short of 0.5

}  // namespace

void KillSilently(TweenCore& t) {
  t.killed = true;
  t.KillChildren();
}

void Finish(TweenCore& t) {
  if (t.killed) return;
  t.killed = true;
  t.KillChildren();
  Fire(t.on_kill);
}

bool StartTween(TweenCore& t) {
  t.started = true;
  t.Startup();
  Fire(t.on_start);
  return !t.killed;
}

void Render(TweenCore& t, double pos, bool nested) {
  const int loops = t.LoopCount(nested);
  const double full = t.FullDuration(nested);
  const bool finite = loops > 0;
  pos = std::clamp(pos, 0.0, full);
  if (finite && full - pos <= kTimeEpsilon) pos = full;
  const int prev_loop = t.LoopAt(t.position);
  t.position = pos;
  t.rendered = true;

  bool done = finite && pos >= full;
  int loop;
  double local;
  if (t.duration <= 0) {
    done = true;
    loop = std::max(loops, 1) - 1;
    local = 0;
  } else if (done) {
    loop = loops - 1;
    local = t.duration;
  } else {
    loop = t.LoopAt(pos);
    local = std::max(0.0, pos - loop * static_cast<double>(t.duration));
  }
  if (done && !nested) t.finishing = true;  // Complete() from the last OnUpdate must not start over
  if (!done) t.complete_fired = false;      // a sequence going round again completes its tweens again

  // A callback may also destroy the target, and the next callback would likely touch it.
  auto over = [&t] {
    if (!t.killed && !t.TargetAlive()) KillSilently(t);
    return t.killed;
  };
  t.ApplyAt(loop, local);
  if (over()) return;
  Fire(t.on_update);
  if (over()) return;
  if ((loop > prev_loop || done) && !t.complete_fired) {
    Fire(t.on_step_complete);
    if (over()) return;
  }
  if (done && !t.complete_fired) {
    t.complete_fired = true;
    Fire(t.on_complete);
    if (!nested) Finish(t);
  }
}

namespace {

void CompleteNow(TweenCore& t) {
  if (t.killed || t.finishing) return;
  if (!t.TargetAlive()) return KillSilently(t);
  t.finishing = true;
  t.delay_elapsed = t.delay;
  if (!t.started && !StartTween(t)) return;
  if (t.loops < 0) {
    // Forever has no end: finish the loop being played.
    const int loop = t.LoopAt(t.position);
    t.ApplyAt(loop, t.duration);
    if (t.killed) return;
    Fire(t.on_update);
    if (t.killed) return;
    t.complete_fired = true;
    Fire(t.on_step_complete);
    if (t.killed) return;
    Fire(t.on_complete);
    return Finish(t);
  }
  Render(t, t.FullDuration(false), false);
  Finish(t);
}

// One frame of a top-level tween.
void Advance(TweenCore& t, float dt) {
  if (!t.TargetAlive()) return KillSilently(t);
  if (t.paused || !(dt > 0)) return;
  if (t.delay_elapsed < t.delay) {
    t.delay_elapsed += dt;
    if (t.delay - t.delay_elapsed > kTimeEpsilon) return;
    dt = std::max(0.0f, t.delay_elapsed - t.delay);
    t.delay_elapsed = t.delay;
  }
  if (!t.started && !StartTween(t)) return;
  Render(t, t.position + dt, false);
}

}  // namespace

}  // namespace detail

using detail::TweenCore;

// --- Handles -----------------------------------------------------------------------------------------

template <class Self>
std::shared_ptr<TweenCore> TweenControl<Self>::Live() const {
  auto core = core_.lock();
  return core && !core->killed ? core : nullptr;
}

namespace {

// Changing how a tween is laid out once it sits in a sequence would shift the timeline behind the
// sequence's back.
bool LayoutLocked(const TweenCore& t, const char* what) {
  if (t.parent || t.started) {
    log::Warning(std::string("[Tween] ") + what + " ignored: the tween is " +
                 (t.parent ? "inside a sequence" : "already playing"));
    return true;
  }
  return false;
}

bool DrivenByParent(const TweenCore& t, const char* what) {
  if (!t.parent) return false;
  log::Warning(std::string("[Tween] ") + what + " ignored: the tween is driven by its sequence");
  return true;
}

}  // namespace

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
  if (auto c = Live()) {
    c->ease = ease;
    c->curve = nullptr;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(std::function<float(float)> curve) {
  if (auto c = Live()) c->curve = std::move(curve);
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  if (auto c = Live(); c && !LayoutLocked(*c, "SetDelay")) c->delay = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  if (auto c = Live(); c && !LayoutLocked(*c, "SetLoops")) {
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loop_type = type;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
  if (auto c = Live()) c->relative = relative;
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool ignore_time_scale) {
  if (auto c = Live()) c->ignore_time_scale = ignore_time_scale;
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetId(int id) {
  if (auto c = Live()) c->int_id = id;
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetId(std::string id) {
  if (auto c = Live()) c->string_id = std::move(id);
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(Object* target) {
  if (auto c = Live()) c->SetTargetObject(target);
  return self();
}

template <class Self>
Self& TweenControl<Self>::From() {
  if (auto c = Live(); c && !LayoutLocked(*c, "From") && c->TargetAlive() && !c->MakeFrom())
    log::Warning("[Tween] From() only works on value tweens (moves, rotations, scales, To)");
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> callback) {
  if (auto c = Live()) c->on_start = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> callback) {
  if (auto c = Live()) c->on_update = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> callback) {
  if (auto c = Live()) c->on_step_complete = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> callback) {
  if (auto c = Live()) c->on_complete = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnKill(std::function<void()> callback) {
  if (auto c = Live()) c->on_kill = std::move(callback);
  return self();
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
  auto c = Live();
  if (!c) return;
  if (complete && !c->parent)
    detail::CompleteNow(*c);
  else
    detail::Finish(*c);
}

template <class Self>
void TweenControl<Self>::Complete() {
  if (auto c = Live(); c && !DrivenByParent(*c, "Complete")) detail::CompleteNow(*c);
}

template <class Self>
void TweenControl<Self>::Pause() {
  if (auto c = Live(); c && !DrivenByParent(*c, "Pause")) c->paused = true;
}

template <class Self>
void TweenControl<Self>::Play() {
  if (auto c = Live(); c && !DrivenByParent(*c, "Play")) c->paused = false;
}

template <class Self>
void TweenControl<Self>::TogglePause() {
  if (auto c = Live(); c && !DrivenByParent(*c, "TogglePause")) c->paused = !c->paused;
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
  return Live() != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
  auto c = Live();
  return c && !c->paused;
}

template <class Self>
float TweenControl<Self>::Elapsed(bool include_loops) const {
  auto c = Live();
  if (!c) return 0;
  if (include_loops || c->duration <= 0) return static_cast<float>(c->position);
  return static_cast<float>(c->position - c->LoopAt(c->position) * static_cast<double>(c->duration));
}

template <class Self>
float TweenControl<Self>::Duration(bool include_loops) const {
  auto c = Live();
  if (!c) return 0;
  if (!include_loops) return c->duration;
  return c->loops < 0 ? std::numeric_limits<float>::infinity() : c->duration * static_cast<float>(c->loops);
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
  auto c = Live();
  if (!c) return 0;
  const int loops = c->LoopCount(c->parent != nullptr);
  if (loops > 0 && c->position >= c->FullDuration(c->parent != nullptr)) return loops;
  return c->LoopAt(c->position);
}

template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// --- The manager -------------------------------------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
  Clear();
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  if (!core) return Tween();
  Tween handle(core);
  active_.push_back(std::move(core));
  return handle;
}

Sequence TweenManager::AddSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  Sequence handle{std::weak_ptr<TweenCore>(core)};
  Add(std::move(core));
  return handle;
}

void TweenManager::Update(float scaled_dt, float unscaled_dt) {
  if (updating_) return;
  updating_ = true;
  // An index walk over the length of now: tweens born in a callback are appended behind it and wait
  // for the next frame; kills only mark, and the sweep below removes.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = active_[i];  // held: a callback may clear the manager
    if (t->killed || t->parent) continue;
    detail::Advance(*t, t->ignore_time_scale ? unscaled_dt : scaled_dt);
  }
  updating_ = false;

  std::vector<std::shared_ptr<TweenCore>> gone;  // destroyed last: captured state may call back in
  auto out = active_.begin();
  for (auto& t : active_) {
    if (t->killed || t->parent)
      gone.push_back(std::move(t));
    else
      *out++ = std::move(t);
  }
  active_.erase(out, active_.end());
}

void TweenManager::Clear() {
  for (auto& t : active_) detail::KillSilently(*t);
  if (updating_) return;  // the running pass sweeps them
  std::vector<std::shared_ptr<TweenCore>> gone;
  gone.swap(active_);
}

namespace {

bool SameTarget(const TweenCore& t, const std::shared_ptr<int>& token) {
  // A GameObject and its Transform share one life token, so either finds the tweens of both.
  return t.has_target && token && !t.target_life.expired() && !t.target_life.owner_before(token) &&
         !token.owner_before(t.target_life);
}

// Every tween inside `t`, depth first.
template <class F>
void ForEachNested(TweenCore& t, const F& f) {
  auto* s = dynamic_cast<detail::SequenceCore*>(&t);
  if (!s) return;
  for (auto& item : s->items)
    if (item.tween && !item.tween->killed) {
      f(*item.tween);
      ForEachNested(*item.tween, f);
    }
}

}  // namespace

template <class Match>
int TweenManager::KillMatching(const Match& match, bool complete) {
  // A snapshot: completing a tween runs callbacks that may start or kill others.
  const std::vector<std::shared_ptr<TweenCore>> all = active_;
  std::vector<std::shared_ptr<TweenCore>> nested;
  int killed = 0;
  for (auto& t : all) {
    if (t->killed || t->parent) continue;
    if (match(*t)) {
      ++killed;
      if (complete)
        detail::CompleteNow(*t);
      else
        detail::Finish(*t);
      continue;
    }
    ForEachNested(*t, [&](TweenCore& c) {
      if (match(c)) nested.push_back(c.shared_from_this());
    });
  }
  // A tween inside a sequence cannot end on its own; it leaves the timeline.
  for (auto& c : nested)
    if (!c->killed) {
      ++killed;
      detail::Finish(*c);
    }
  return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target || !target->IsAlive()) return 0;
  const auto& token = target->LifeToken();
  return KillMatching([&](const TweenCore& t) { return SameTarget(t, token); }, complete);
}

int TweenManager::Kill(int id, bool complete) {
  return KillMatching([&](const TweenCore& t) { return t.int_id == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillMatching([&](const TweenCore& t) { return t.string_id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](const TweenCore&) { return true; }, complete);
}

int TweenManager::SetPaused(const Object* target, bool paused) {
  if (!target || !target->IsAlive()) return 0;
  const auto& token = target->LifeToken();
  int changed = 0;
  for (auto& t : active_)
    if (!t->killed && !t->parent && SameTarget(*t, token) && t->paused != paused) {
      t->paused = paused;
      ++changed;
    }
  return changed;
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target || !target->IsAlive()) return false;
  const auto& token = target->LifeToken();
  bool found = false;
  for (auto& t : active_) {
    if (t->killed || t->parent) continue;
    if (SameTarget(*t, token)) return true;
    ForEachNested(*t, [&](TweenCore& c) { found = found || SameTarget(c, token); });
    if (found) return true;
  }
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto& t : active_) n += !t->killed && !t->parent && t->TargetAlive();
  return n;
}

}  // namespace platform
