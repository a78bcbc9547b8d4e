#pragma once
// The insides of tweens, shared by the tween*.cpp files beside this one; nothing outside them includes
// it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace platform {

namespace detail {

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

// --- Playing one tween (tween.cpp) -------------------------------------------------------------------

template <class F>
void Fire(const F& callback) {
  // A copy, so a callback may replace itself (OnComplete inside OnComplete) while it runs.
  if (callback) {
    auto copy = callback;
    copy();
  }
}

void KillSilently(TweenCore& t);
void Finish(TweenCore& t);
bool StartTween(TweenCore& t);
void Render(TweenCore& t, double pos, bool nested);

// --- Kinds of tweens (tween_kinds.cpp) ---------------------------------------------------------------

template <class T>
std::shared_ptr<TweenCore> NewValueTween(std::function<T()> get, std::function<void(T)> set, const T& end);

// The local value a shake or a punch moves.
enum class Channel { Position, Rotation, Scale };
std::shared_ptr<TweenCore> NewOffsetPathTween(Transform* transform, Channel channel, std::vector<Vec3> points,
                                              bool snapping);
std::vector<Vec3> ShakePoints(Random& random, float duration, const Vec3& strength, int vibrato,
                              float randomness, bool fade_out);
std::vector<Vec3> PunchPoints(const Vec3& punch, float duration, int vibrato, float elasticity);

std::shared_ptr<TweenCore> NewTextTween(std::function<void(const std::string&)> set, std::string text,
                                        bool rich);

}  // namespace detail

}  // namespace platform
