#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

namespace detail {

// Text helpers of tween_text.cpp that the public header does not need.
size_t Utf8Length(std::string_view text);
std::string Utf8Prefix(std::string_view text, size_t code_points);

// What every tween, sequence and delayed call shares. A delayed call is a bare TweenCore: it applies
// nothing and calls OnComplete.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // Set by the creator and the handle's setters.
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> curve;
  int loops = 1;  // -1: forever
  LoopType loop_type = LoopType::Restart;
  bool relative = false;
  bool ignore_time_scale = false;
  std::optional<int> int_id;
  std::string string_id;
  bool has_target = false;
  std::weak_ptr<int> target_life;
  std::function<void()> on_start, on_update, on_step_complete, on_complete, on_kill;

  // Play state.
  TweenCore* parent = nullptr;  // the sequence that drives it, which owns it
  double position = 0;
  float delay_elapsed = 0;
  bool started = false;   // start values read and OnStart called
  bool rendered = false;  // applied at least once
  bool paused = false;
  bool finishing = false;  // on its way to the end: more Complete() calls are ignored
  bool complete_fired = false;
  bool killed = false;

  void SetTargetObject(const Object* target) {
    has_target = target != nullptr;
    target_life = target ? std::weak_ptr<int>(target->LifeToken()) : std::weak_ptr<int>();
  }
  bool TargetAlive() const { return !has_target || !target_life.expired(); }
  int LoopCount(bool nested) const { return loops < 0 && nested ? 1 : loops; }
  double FullDuration(bool nested) const {
    const int n = LoopCount(nested);
    return n < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * n;
  }
  int LoopAt(double pos) const {
    if (duration <= 0) return 0;
    return static_cast<int>(std::min(std::floor(pos / duration + 1e-6), 1e9));
  }
  float EaseAt(float p) const { return curve ? curve(p) : EaseValue(ease, p); }
  // The eased fraction of loop `loop` at `local` seconds into it; Yoyo loops play odd loops backwards.
  float EasedFraction(int loop, double local) const {
    double p = duration > 0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
    if (loop_type == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    return EaseAt(static_cast<float>(p));
  }

  virtual void Startup() {}                                // reads start values
  virtual void ApplyAt(int /*loop*/, double /*local*/) {}  // sets the target for that moment
  virtual void Rewind() {}                                 // back to the start values, no callbacks
  virtual bool MakeFrom() { return false; }
  virtual void KillChildren() {}
};

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double start;
    double length;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };

  SequenceCore() { ease = Ease::Linear; }

  void Add(Item item) {
    // Sorted by start; equal starts keep the order they were added in.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    duration = std::max(duration, static_cast<float>(item.start + item.length));
    items.insert(at, std::move(item));
  }
  void Shift(double by) {
    for (auto& i : items) i.start += by;
    duration += static_cast<float>(by);
    last_placed += by;
  }

  void ApplyAt(int loop, double local) override;
  void Rewind() override;
  void KillChildren() override;

  std::vector<Item> items;
  double last_placed = 0;  // where Join puts the next tween
  double playhead = -1;    // sequence time last rendered; before 0 at first, so callbacks at 0 fire
  int last_loop = 0;

 private:
  bool Visit(Item& item, double from, double to);
  void MoveTo(double to);
};

}  // namespace detail

// --- Playing one tween -------------------------------------------------------------------------------
//
// A tween's playhead (`position`) is seconds since its start, loops included. Render moves it and sets
// the target; the manager's Update, a parent sequence and Complete() all go through it, so callbacks
// fire the same way whoever drives the tween. Every callback may kill anything, this tween included:
// after each one the code checks `killed` before touching the tween again.

namespace detail {

namespace {

constexpr double kTimeEpsilon = 1e-5;  // frame times are floats: 25 x 0.02f falls short of 0.5

template <class F>
void Fire(const F& callback) {
  // A copy, so a callback may replace itself (OnComplete inside OnComplete) while it runs.
  if (callback) {
    auto copy = callback;
    copy();
  }
}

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

// --- Sequences ---------------------------------------------------------------------------------------

void SequenceCore::KillChildren() {
  for (auto& item : items)
    if (item.tween && !item.tween->killed) KillSilently(*item.tween);
}

void SequenceCore::Rewind() {
  // Latest first, so where two tweens drive the same value the earlier one's start value wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TweenCore* c = it->tween.get();
    if (!c || c->killed || !c->started || !c->TargetAlive()) continue;
    c->Rewind();
    c->position = 0;
    c->complete_fired = false;
  }
  playhead = -1;
  last_loop = 0;
}

bool SequenceCore::Visit(Item& item, double from, double to) {
  if (!item.tween) {
    const double c = item.start;
    const bool crossed = to > from ? (from < c && c <= to) : (to <= c && c < from);
    if (crossed) Fire(item.callback);
    return !killed;
  }
  TweenCore& c = *item.tween;
  if (c.killed) return true;
  if (!c.TargetAlive()) {
    KillSilently(c);
    return true;
  }
  const double local = std::clamp(to - item.start, 0.0, item.length);
  if (!c.started) {
    if (to < item.start) return true;  // not reached yet
    if (!StartTween(c)) return !killed;
  } else if (c.rendered && local == c.position) {
    return true;  // resting at its start or end: leave the value to whoever set it since
  }
  Render(c, local, true);
  return !killed;
}

void SequenceCore::MoveTo(double to) {
  const double from = playhead;
  if (to == from) return;
  if (to > from) {
    for (size_t i = 0; i < items.size(); ++i)
      if (!Visit(items[i], from, to)) return;
  } else {
    for (size_t i = items.size(); i-- > 0;)
      if (!Visit(items[i], from, to)) return;
  }
  playhead = to;
}

void SequenceCore::ApplyAt(int loop, double local) {
  auto forwards = [&](int l) { return loop_type != LoopType::Yoyo || l % 2 == 0; };
  // A frame that crosses loop ends first plays each passed loop to its end, so no callback in it is
  // skipped; past a couple of loops only the direction matters.
  if (loop - last_loop > 2) last_loop = loop - 2;
  while (last_loop < loop) {
    MoveTo(forwards(last_loop) ? duration : 0);
    if (killed) return;
    ++last_loop;
    if (loop_type != LoopType::Yoyo) {
      const int keep = last_loop;
      Rewind();
      last_loop = keep;
    }
  }
  const double d = duration;
  const double t = forwards(loop) ? std::min(local, d) : d - std::min(local, d);
  if (ease == Ease::Linear && !curve) return MoveTo(t);  // exact: items start on the frame they are due
  const double p = d > 0 ? t / d : 1;
  MoveTo(p >= 1 ? d : d * std::clamp(static_cast<double>(EaseAt(static_cast<float>(p))), 0.0, 1.0));
}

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

// --- Sequences ---------------------------------------------------------------------------------------

namespace {

detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
  return c ? dynamic_cast<detail::SequenceCore*>(c.get()) : nullptr;
}

bool Contains(const TweenCore& outer, const TweenCore* inner) {
  for (const TweenCore* p = inner; p; p = p->parent)
    if (p == &outer) return true;
  return false;
}

// A sequence takes tweens and new items only before it starts playing.
detail::SequenceCore* Editable(const std::shared_ptr<TweenCore>& c, const char* what) {
  auto* s = AsSequence(c);
  if (!s) return nullptr;
  if (s->started) {
    log::Warning(std::string("[Tween] Sequence::") + what + " ignored: the sequence has started");
    return nullptr;
  }
  return s;
}

}  // namespace

Sequence& Sequence::Place(double time, const Tween& tween, const char* what) {
  auto core = Live();
  auto* s = Editable(core, what);
  if (!s) return *this;
  auto child = tween.Live();
  std::string why;
  if (!child)
    why = "the tween is not active";
  else if (child->parent)
    why = "the tween is already in a sequence";
  else if (Contains(*child, s))
    why = "a sequence cannot contain itself";
  else if (child->started || child->position > 0)
    why = "the tween is already playing";
  if (!why.empty()) {
    log::Warning(std::string("[Tween] Sequence::") + what + " ignored: " + why);
    return *this;
  }
  // The child's delay becomes room on the timeline; from here on only the sequence moves it.
  time = std::max(0.0, time);
  const double start = time + child->delay;
  child->delay = 0;
  child->delay_elapsed = 0;
  child->paused = false;
  child->parent = s;
  s->Add(detail::SequenceCore::Item{start, child->FullDuration(true), child, nullptr});
  s->last_placed = time;
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  auto* s = AsSequence(Live());
  return s ? Place(s->duration, tween, "Append") : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  auto* s = AsSequence(Live());
  return s ? Place(s->last_placed, tween, "Join") : *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
  return Place(time, tween, "Insert");
}

Sequence& Sequence::Prepend(const Tween& tween) {
  auto core = Live();
  auto* s = Editable(core, "Prepend");
  auto child = tween.Live();
  if (!s || !child || child->parent || child->started || Contains(*child, s))
    return Place(0, tween, "Prepend");
  s->Shift(child->delay + child->FullDuration(true));
  return Place(0, tween, "Prepend");
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Editable(Live(), "AppendInterval")) {
    s->last_placed = s->duration;
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Editable(Live(), "PrependInterval")) s->Shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto* s = AsSequence(Live());
  return s ? InsertCallback(s->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  if (auto* s = Editable(Live(), "InsertCallback")) {
    const double at = std::max(0.0f, time);
    s->Add(detail::SequenceCore::Item{at, 0, nullptr, std::move(callback)});
    s->last_placed = at;
  }
  return *this;
}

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

// --- Kinds of tweens ---------------------------------------------------------------------------------

namespace detail {
namespace {

// Interpolation that lands exactly on `b` at 1 and on `a` at 0 (a + (b - a) * t may miss by a bit).
float Mix(float a, float b, float t) {
  return a * (1 - t) + b * t;
}
Vec2 Mix(const Vec2& a, const Vec2& b, float t) {
  return a * (1 - t) + b * t;
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
  return a * (1 - t) + b * t;
}
Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// The shorter arc, and past the ends too, for eases that overshoot.
Quat Mix(const Quat& a, const Quat& b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  const Quat near = glm::dot(a, b) < 0 ? -b : b;
  const Quat delta = glm::normalize(near * glm::inverse(a));
  const float w = std::clamp(delta.w, -1.0f, 1.0f);
  const float angle = 2 * std::acos(w);
  const float s = std::sqrt(std::max(0.0f, 1 - w * w));
  if (s < 1e-6f) return glm::normalize(a * (1 - t) + near * t);
  const Vec3 axis(delta.x / s, delta.y / s, delta.z / s);
  return glm::normalize(glm::angleAxis(angle * t, axis) * a);
}

// Relative ends and incremental loops: value + change, change = end - start, change scaled by loops.
template <class T>
T Plus(const T& a, const T& b) {
  return a + b;
}
Color Plus(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Quat Plus(const Quat& a, const Quat& b) {
  return glm::normalize(a * b);
}
template <class T>
T Change(const T& from, const T& to) {
  return to - from;
}
Color Change(const Color& from, const Color& to) {
  return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
}
Quat Change(const Quat& from, const Quat& to) {
  return glm::normalize(glm::inverse(from) * to);
}
template <class T>
T Times(const T& change, int n) {
  return change * static_cast<float>(n);
}
Color Times(const Color& c, int n) {
  const float k = static_cast<float>(n);
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}
Quat Times(const Quat& q, int n) {
  const float w = std::clamp(q.w, -1.0f, 1.0f);
  const float s = std::sqrt(std::max(0.0f, 1 - w * w));
  if (s < 1e-6f) return QuatIdentity();
  return glm::angleAxis(2 * std::acos(w) * static_cast<float>(n), Vec3(q.x / s, q.y / s, q.z / s));
}

template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, const T& end)
      : get_(std::move(get)), set_(std::move(set)), end_input_(end) {}

  void Startup() override {
    if (values_read_) return;
    start_ = get_();
    end_ = relative ? Plus(start_, end_input_) : end_input_;
    values_read_ = true;
  }
  void ApplyAt(int loop, double local) override {
    T value = Mix(start_, end_, EasedFraction(loop, local));
    if (loop_type == LoopType::Incremental && loop > 0)
      value = Plus(value, Times(Change(start_, end_), loop));
    set_(value);
  }
  void Rewind() override {
    if (values_read_) set_(start_);
  }
  bool MakeFrom() override {
    const T now = get_();
    start_ = relative ? Plus(now, end_input_) : end_input_;
    end_ = now;
    values_read_ = true;
    set_(start_);
    return true;
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T end_input_;
  T start_{};
  T end_{};
  bool values_read_ = false;
};

// Shakes and punches: a path of offsets from the start value, visited at even times, smoothed between
// points, and ending on a zero offset so the target comes back exactly.
enum class Channel { Position, Rotation, Scale };

class OffsetPathTween final : public TweenCore {
 public:
  OffsetPathTween(Transform* transform, Channel channel, std::vector<Vec3> points, bool snapping)
      : transform_(transform), channel_(channel), points_(std::move(points)), snapping_(snapping) {
    ease = Ease::Linear;
  }

  void Startup() override {
    base_position_ = transform_->localPosition();
    base_rotation_ = transform_->localRotation();
    base_scale_ = transform_->localScale();
  }
  void ApplyAt(int loop, double local) override {
    const float e = std::clamp(EasedFraction(loop, local), 0.0f, 1.0f);
    if (e >= 1 || points_.empty()) return Rewind();
    const float x = e * static_cast<float>(points_.size());
    const size_t i = std::min(static_cast<size_t>(x), points_.size() - 1);
    const Vec3 from = i == 0 ? Vec3(0) : points_[i - 1];
    const Vec3 offset = Mix(from, points_[i], EaseValue(Ease::InOutSine, x - static_cast<float>(i)));
    Set(offset);
  }
  void Rewind() override {
    switch (channel_) {
      case Channel::Position:
        return transform_->SetLocalPosition(base_position_);
      case Channel::Rotation:
        return transform_->SetLocalRotation(base_rotation_);
      case Channel::Scale:
        return transform_->SetLocalScale(base_scale_);
    }
  }

 private:
  void Set(const Vec3& offset) {
    switch (channel_) {
      case Channel::Position: {
        Vec3 p = base_position_ + offset;
        if (snapping_) p = glm::round(p);
        return transform_->SetLocalPosition(p);
      }
      case Channel::Rotation:
        return transform_->SetLocalRotation(base_rotation_ * QuatFromEuler(offset));
      case Channel::Scale:
        return transform_->SetLocalScale(base_scale_ + offset);
    }
  }

  Transform* transform_;  // only touched while the target (this transform) is alive
  Channel channel_;
  std::vector<Vec3> points_;
  bool snapping_;
  Vec3 base_position_{0};
  Quat base_rotation_ = QuatIdentity();
  Vec3 base_scale_{1};
};

int PathPoints(float duration, int vibrato) {
  const double n = std::round(std::max(0, vibrato) * static_cast<double>(duration));
  return static_cast<int>(std::clamp(n, 2.0, 10000.0));
}

Vec3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float a = random.Range(0.0f, 360.0f) * kDegToRad;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// `d` turned by up to `max_degrees` about a random axis square to it.
Vec3 Stray(Random& random, const Vec3& d, float max_degrees) {
  const Vec3 helper = std::fabs(d.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 side = glm::normalize(glm::cross(d, helper));
  const Vec3 axis = QuatAngleAxis(random.Range(0.0f, 360.0f), d) * side;
  return QuatAngleAxis(random.Range(-max_degrees, max_degrees), axis) * d;
}

std::vector<Vec3> ShakePoints(Random& random, float duration, const Vec3& strength, int vibrato,
                              float randomness, bool fade_out) {
  const int n = PathPoints(duration, vibrato);
  randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
  std::vector<Vec3> points;
  points.reserve(static_cast<size_t>(n));
  // Each swing roughly reverses the last, which is what makes it read as a shake and not a drift.
  Vec3 dir = RandomDirection(random);
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) dir = Stray(random, -dir, randomness);
    const float k = fade_out ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    points.push_back(dir * strength * k);
  }
  points.emplace_back(0);
  return points;
}

std::vector<Vec3> PunchPoints(const Vec3& punch, float duration, int vibrato, float elasticity) {
  const int n = PathPoints(duration, vibrato);
  elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  std::vector<Vec3> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    const float k = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    points.push_back(i % 2 == 0 ? punch * k : -punch * (k * elasticity));
  }
  points.emplace_back(0);
  return points;
}

class TextTween final : public TweenCore {
 public:
  TextTween(std::function<void(const std::string&)> set, std::string text, bool rich)
      : set_(std::move(set)), text_(std::move(text)), rich_(rich) {}

  void Startup() override { total_ = rich_ ? tween::RichTextLength(text_) : Utf8Length(text_); }
  void ApplyAt(int loop, double local) override {
    const double e = std::clamp(static_cast<double>(EasedFraction(loop, local)), 0.0, 1.0);
    const size_t count =
        e >= 1 ? total_
               : std::min(total_, static_cast<size_t>(std::floor(e * static_cast<double>(total_) + 1e-4)));
    Show(count);
  }
  void Rewind() override { Show(0); }

 private:
  void Show(size_t count) {
    if (count == shown_) return;
    shown_ = count;
    set_(rich_ ? tween::VisibleRichText(text_, count) : Utf8Prefix(text_, count));
  }

  std::function<void(const std::string&)> set_;
  std::string text_;
  bool rich_;
  size_t total_ = 0;
  size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace
}  // namespace detail

// --- Free functions ----------------------------------------------------------------------------------

namespace tween {

namespace {
TweenManager* Manager() {
  if (!HasCurrent()) {
    log::Error("[Tween] no engine is running; the tween was not created");
    return nullptr;
  }
  return &Current().tweens();
}

float Sanitized(float seconds) {
  return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

bool Usable(const Transform* t, const char* what) {
  if (t && t->IsAlive()) return true;
  log::Warning(std::string("[Tween] ") + what + ": the transform is null or destroyed");
  return false;
}

Tween AddCore(std::shared_ptr<TweenCore> core, const Object* target, float duration) {
  auto* m = Manager();
  if (!m) return Tween();
  core->duration = Sanitized(duration);
  core->SetTargetObject(target);
  return m->Add(std::move(core));
}

template <class T>
Tween AddValue(const Object* target, std::function<T()> get, std::function<void(T)> set, const T& end,
               float duration) {
  return AddCore(std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), end), target,
                 duration);
}

template <class T>
Tween ToChecked(Object* target, std::function<T()> get, std::function<void(T)> set, const T& end,
                float duration) {
  if (!get || !set) {
    log::Warning("[Tween] To: a getter and a setter are needed");
    return Tween();
  }
  return AddValue<T>(target, std::move(get), std::move(set), end, duration);
}

// One axis of a position, world or local.
Tween MoveAxis(Transform* t, int axis, float to, float duration, bool local, const char* what) {
  if (!Usable(t, what)) return Tween();
  return AddValue<float>(
      t, [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
      [t, axis, local](float v) {
        Vec3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        if (local)
          t->SetLocalPosition(p);
        else
          t->SetPosition(p);
      },
      to, duration);
}

Tween RotateTo(Transform* t, const Vec3& degrees, float duration, RotateMode mode, bool local,
               const char* what) {
  if (!Usable(t, what)) return Tween();
  if (mode == RotateMode::FastBeyond360)
    return AddValue<Vec3>(
        t, [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
        [t, local](Vec3 e) { local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e); }, degrees, duration);
  return AddValue<Quat>(
      t, [t, local] { return local ? t->localRotation() : t->rotation(); },
      [t, local](Quat q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); }, QuatFromEuler(degrees),
      duration);
}

Tween AddPath(Transform* t, detail::Channel channel, std::vector<Vec3> points, float duration,
              bool snapping) {
  return AddCore(std::make_shared<detail::OffsetPathTween>(t, channel, std::move(points), snapping), t,
                 duration);
}

Tween Shake(Transform* t, detail::Channel channel, float duration, const Vec3& strength, int vibrato,
            float randomness, bool snapping, bool fade_out, const char* what) {
  if (!Usable(t, what) || !HasCurrent()) return Tween();
  auto points =
      detail::ShakePoints(Current().random(), Sanitized(duration), strength, vibrato, randomness, fade_out);
  return AddPath(t, channel, std::move(points), duration, snapping);
}

}  // namespace

Tween Move(Transform* t, const Vec3& to, float duration) {
  if (!Usable(t, "Move")) return Tween();
  return AddValue<Vec3>(
      t, [t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, to, duration);
}
Tween MoveX(Transform* t, float to, float duration) {
  return MoveAxis(t, 0, to, duration, false, "MoveX");
}
Tween MoveY(Transform* t, float to, float duration) {
  return MoveAxis(t, 1, to, duration, false, "MoveY");
}
Tween MoveZ(Transform* t, float to, float duration) {
  return MoveAxis(t, 2, to, duration, false, "MoveZ");
}

Tween LocalMove(Transform* t, const Vec3& to, float duration) {
  if (!Usable(t, "LocalMove")) return Tween();
  return AddValue<Vec3>(
      t, [t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, to, duration);
}
Tween LocalMoveX(Transform* t, float to, float duration) {
  return MoveAxis(t, 0, to, duration, true, "LocalMoveX");
}
Tween LocalMoveY(Transform* t, float to, float duration) {
  return MoveAxis(t, 1, to, duration, true, "LocalMoveY");
}
Tween LocalMoveZ(Transform* t, float to, float duration) {
  return MoveAxis(t, 2, to, duration, true, "LocalMoveZ");
}

Tween Rotate(Transform* t, const Vec3& to_degrees, float duration, RotateMode mode) {
  return RotateTo(t, to_degrees, duration, mode, false, "Rotate");
}
Tween LocalRotate(Transform* t, const Vec3& to_degrees, float duration, RotateMode mode) {
  return RotateTo(t, to_degrees, duration, mode, true, "LocalRotate");
}

Tween RotateQuaternion(Transform* t, const Quat& to, float duration) {
  if (!Usable(t, "RotateQuaternion")) return Tween();
  return AddValue<Quat>(
      t, [t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, glm::normalize(to), duration);
}
Tween LocalRotateQuaternion(Transform* t, const Quat& to, float duration) {
  if (!Usable(t, "LocalRotateQuaternion")) return Tween();
  return AddValue<Quat>(
      t, [t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, glm::normalize(to),
      duration);
}

Tween Scale(Transform* t, float to, float duration) {
  return Scale(t, Vec3(to), duration);
}
Tween Scale(Transform* t, const Vec3& to, float duration) {
  if (!Usable(t, "Scale")) return Tween();
  return AddValue<Vec3>(
      t, [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, to, duration);
}

Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fade_out) {
  return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fade_out);
}
Tween ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fade_out) {
  return Shake(t, detail::Channel::Position, duration, strength, vibrato, randomness, snapping, fade_out,
               "ShakePosition");
}
Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                    bool fade_out) {
  return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fade_out);
}
Tween ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fade_out) {
  return Shake(t, detail::Channel::Rotation, duration, strength, vibrato, randomness, false, fade_out,
               "ShakeRotation");
}
Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fade_out) {
  return Shake(t, detail::Channel::Scale, duration, Vec3(strength), vibrato, randomness, false, fade_out,
               "ShakeScale");
}

Tween PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity,
                    bool snapping) {
  if (!Usable(t, "PunchPosition")) return Tween();
  return AddPath(t, detail::Channel::Position,
                 detail::PunchPoints(punch, Sanitized(duration), vibrato, elasticity), duration, snapping);
}
Tween PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  if (!Usable(t, "PunchScale")) return Tween();
  return AddPath(t, detail::Channel::Scale,
                 detail::PunchPoints(punch, Sanitized(duration), vibrato, elasticity), duration, false);
}
Tween PunchRotation(Transform* t, const Vec3& punch_degrees, float duration, int vibrato, float elasticity) {
  if (!Usable(t, "PunchRotation")) return Tween();
  return AddPath(t, detail::Channel::Rotation,
                 detail::PunchPoints(punch_degrees, Sanitized(duration), vibrato, elasticity), duration,
                 false);
}

Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end_value,
         float duration) {
  return ToChecked<float>(target, std::move(getter), std::move(setter), end_value, duration);
}
Tween To(Object* target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
         const Vec2& end_value, float duration) {
  return ToChecked<Vec2>(target, std::move(getter), std::move(setter), end_value, duration);
}
Tween To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
         const Vec3& end_value, float duration) {
  return ToChecked<Vec3>(target, std::move(getter), std::move(setter), end_value, duration);
}
Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
         const Color& end_value, float duration) {
  return ToChecked<Color>(target, std::move(getter), std::move(setter), end_value, duration);
}

Tween TypeText(Object* target, std::function<void(const std::string&)> setter, std::string full_text,
               float duration, bool rich_text) {
  if (!setter) {
    log::Warning("[Tween] TypeText: a setter is needed");
    return Tween();
  }
  return AddCore(std::make_shared<detail::TextTween>(std::move(setter), std::move(full_text), rich_text),
                 target, duration);
}

Sequence NewSequence() {
  auto* m = Manager();
  return m ? m->AddSequence() : Sequence();
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool ignore_time_scale) {
  auto* m = Manager();
  if (!m) return Tween();
  auto core = std::make_shared<TweenCore>();
  core->duration = Sanitized(seconds);
  core->ease = Ease::Linear;
  core->ignore_time_scale = ignore_time_scale;
  core->on_complete = std::move(callback);
  return m->Add(std::move(core));
}

int Kill(const Object* target, bool complete) {
  return HasCurrent() ? Current().tweens().Kill(target, complete) : 0;
}
int Kill(int id, bool complete) {
  return HasCurrent() ? Current().tweens().Kill(id, complete) : 0;
}
int Kill(std::string_view id, bool complete) {
  return HasCurrent() ? Current().tweens().Kill(id, complete) : 0;
}
int KillAll(bool complete) {
  return HasCurrent() ? Current().tweens().KillAll(complete) : 0;
}
bool IsTweening(const Object* target) {
  return HasCurrent() && Current().tweens().IsTweening(target);
}
int Pause(const Object* target) {
  return HasCurrent() ? Current().tweens().SetPaused(target, true) : 0;
}
int Play(const Object* target) {
  return HasCurrent() ? Current().tweens().SetPaused(target, false) : 0;
}

}  // namespace tween
}  // namespace platform
