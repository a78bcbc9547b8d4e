// Sequences: playing a timeline of tweens and callbacks as one tween, and building one.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/tween_internal.h"

namespace platform {

namespace detail {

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

// --- Building a sequence -----------------------------------------------------------------------------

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

}  // namespace platform
