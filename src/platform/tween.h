#pragma once
// Tweens, sequences and delayed calls, written the way phone-game code drives them:
//
//   using namespace platform;
//   Tween t = tween::LocalMove(door->transform(), Vec3(0, 0, 2), 0.5f)
//                 .SetEase(Ease::OutBack)
//                 .SetDelay(0.2f)
//                 .OnComplete([this] { opened_ = true; });
//   tween::Scale(icon, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
//   tween::To(image_, [this] { return image_->color; }, [this](Color c) { image_->color = c; },
//             Color::Clear(), 1.0f);
//   tween::TypeText(label_, [this](const std::string& s) { label_->text = s; }, line, 2.0f)
//       .SetEase(Ease::Linear);
//   tween::DelayedCall(3.0f, [this] { HideHint(); }).SetTarget(this);
//   tween::ShakePosition(camera_->transform(), 0.4f, 0.3f);
//
//   Sequence s = tween::NewSequence();
//   s.Append(tween::MoveY(t, 1, 0.3f)).Join(tween::Scale(t, 2, 0.3f)).AppendInterval(0.5f)
//    .AppendCallback([] { ... }).Append(tween::MoveY(t, 0, 0.3f)).SetLoops(2);
//
//   tween::Kill(gameObject());   // every tween on this object or its transform; returns how many
//   t.Kill();                    // a handle is safe to use after its tween ended: it does nothing
//
// Timing. A tween advances in the frame's tween pass (after routines, before late updates). One
// created outside that pass advances in the next pass by that frame's whole delta time; one created
// inside a tween callback waits for the next frame. Scaled tweens stand still (and do not start)
// while the time scale is 0; `SetUpdate(true)` runs a tween in real time. A tween's start values are
// read when it starts, after its delay, so a tween queued behind another begins where that one ended.
//
// Ends. Completion sets the exact end value, then calls OnComplete once, then OnKill. Kill(false)
// calls OnKill only. A tween whose target (the object given at creation or to SetTarget) is destroyed
// is dropped without any callback: its callbacks usually capture the dead object.
//
// Defaults: ease OutQuad, one loop, no delay. Sequences, shakes and punches default to Linear.
// Setting up: call setters right after creating a tween; delay, loops and From() must be set before
// the tween is put into a sequence, and a sequence cannot change once it has started.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

enum class LoopType {
  Restart,      // every loop plays from the start
  Yoyo,         // loops alternate forwards and backwards
  Incremental,  // every loop continues from where the last one ended, by the same change
};

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // Euler angles as given, so 0 -> 720 spins twice
};

namespace detail {
class TweenCore;
}
class Tween;
class Sequence;
class TweenManager;

// The calls shared by tweens and sequences. Setters return the handle for chaining.
template <class Self>
class TweenControl {
 public:
  Self& SetEase(Ease ease);
  // A curve of one's own (an animation curve): called with the time fraction in [0, 1].
  Self& SetEase(std::function<float(float)> curve);
  Self& SetDelay(float seconds);
  // `loops` is the total count; -1 loops forever (inside a sequence, -1 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is added to the start value (read when the tween starts).
  Self& SetRelative(bool relative = true);
  Self& SetUpdate(bool ignore_time_scale);
  Self& SetId(int id);
  Self& SetId(std::string id);
  // Kill-by-target key and lifetime: the tween is dropped silently when `target` is destroyed.
  Self& SetTarget(Object* target);
  // Plays from the given end value to the current one: the target jumps there now. Value tweens only;
  // call SetRelative first if the end value is relative.
  Self& From();

  Self& OnStart(std::function<void()> callback);         // once, when the delay is over
  Self& OnUpdate(std::function<void()> callback);        // every frame the tween moves
  Self& OnStepComplete(std::function<void()> callback);  // at the end of every loop
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // Complete(): jumps to the end (of the current loop when looping forever) and completes.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void TogglePause();

  bool IsActive() const;   // false once completed or killed, and for an empty handle
  bool IsPlaying() const;  // active and not paused
  // Seconds played, not counting the delay; with include_loops false, within the current loop.
  float Elapsed(bool include_loops = true) const;
  // Infinite for infinite loops when loops are included.
  float Duration(bool include_loops = true) const;
  int CompletedLoops() const;

 protected:
  TweenControl() = default;
  explicit TweenControl(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Self& self() { return static_cast<Self&>(*this); }
  std::shared_ptr<detail::TweenCore> Live() const;  // null once the tween is over

  std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;

 private:
  friend class TweenManager;
  friend class Sequence;
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens put in a sequence are
// driven by it only: pausing or completing them alone does nothing, killing one removes it from the
// timeline. A sequence is itself a Tween (it converts), so sequences nest.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);              // after everything so far
  Sequence& Prepend(const Tween& tween);             // at 0, pushing everything later
  Sequence& Join(const Tween& tween);                // at the start of the last thing added
  Sequence& Insert(float time, const Tween& tween);  // at a time of its own
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float time, std::function<void()> callback);

  operator Tween() const { return Tween(core_); }

 private:
  friend class TweenManager;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
  Sequence& Place(double time, const Tween& tween, const char* what);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

// Owns every running tween of one engine. The engine calls Update once per frame and Clear when it
// shuts down; game code uses the tween:: functions, which reach the current engine's manager.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every running tween: scaled ones by `scaled_dt`, real-time ones by `unscaled_dt`.
  void Update(float scaled_dt, float unscaled_dt);
  // Drops everything without callbacks (shutdown: the objects the callbacks know are going away).
  void Clear();

  Tween Add(std::shared_ptr<detail::TweenCore> core);
  Sequence AddSequence();
  // How many tweens were killed. With `complete`, each jumps to its end and completes first.
  int Kill(const Object* target, bool complete);
  int Kill(int id, bool complete);
  int Kill(std::string_view id, bool complete);
  int KillAll(bool complete);
  int SetPaused(const Object* target, bool paused);
  bool IsTweening(const Object* target) const;
  // Top-level tweens and sequences alive (for tests and the developer overlay).
  size_t ActiveCount() const;

 private:
  template <class Match>
  int KillMatching(const Match& match, bool complete);

  std::vector<std::shared_ptr<detail::TweenCore>> active_;  // creation order: the order of the walk
  bool updating_ = false;
};

namespace tween {

// Transforms. World space unless Local; Rotate takes Euler degrees (see math.h for the convention).
Tween Move(Transform* transform, const Vec3& to, float duration);
Tween MoveX(Transform* transform, float to, float duration);
Tween MoveY(Transform* transform, float to, float duration);
Tween MoveZ(Transform* transform, float to, float duration);
Tween LocalMove(Transform* transform, const Vec3& to, float duration);
Tween LocalMoveX(Transform* transform, float to, float duration);
Tween LocalMoveY(Transform* transform, float to, float duration);
Tween LocalMoveZ(Transform* transform, float to, float duration);
Tween Rotate(Transform* transform, const Vec3& to_degrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, const Vec3& to_degrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* transform, const Quat& to, float duration);
Tween LocalRotateQuaternion(Transform* transform, const Quat& to, float duration);
Tween Scale(Transform* transform, float to, float duration);  // local scale, all axes
Tween Scale(Transform* transform, const Vec3& to, float duration);

// Shakes and punches work on local values and always end where they started. Shakes draw their
// directions from the engine's random source at creation, so a seeded run shakes the same way.
// `randomness` (0..180 degrees) is how far each new direction strays from the reverse of the last.
Tween ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fade_out = true);
Tween ShakePosition(Transform* transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fade_out = true);
Tween ShakeRotation(Transform* transform, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fade_out = true);
Tween ShakeRotation(Transform* transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fade_out = true);
Tween ShakeScale(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fade_out = true);
// A push in `punch`'s direction that springs back; elasticity 0..1 is how far it swings past the start.
Tween PunchPosition(Transform* transform, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1, bool snapping = false);
Tween PunchScale(Transform* transform, const Vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1);
Tween PunchRotation(Transform* transform, const Vec3& punch_degrees, float duration, int vibrato = 10,
                    float elasticity = 1);

// Any value reachable through a getter and a setter. `target` (may be null) is what the tween belongs
// to: the getter and setter are never called once it is destroyed.
Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end_value,
         float duration);
Tween To(Object* target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
         const Vec2& end_value, float duration);
Tween To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
         const Vec3& end_value, float duration);
Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
         const Color& end_value, float duration);

// Types `full_text` in over `duration`, starting from empty. With rich_text, tags are kept whole,
// count as no characters, and a span being typed keeps its closing tag.
Tween TypeText(Object* target, std::function<void(const std::string&)> setter, std::string full_text,
               float duration, bool rich_text = true);
// The first `visible_chars` characters (UTF-8 code points) of `full` with its tags, every open tag
// closed; the whole text when visible_chars reaches its length.
std::string VisibleRichText(std::string_view full, size_t visible_chars);
// Characters outside tags, in code points.
size_t RichTextLength(std::string_view text);

Sequence NewSequence();
// Calls `callback` after `seconds`; real-time ones also run while the time scale is 0.
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignore_time_scale = false);

// Tweens of `target`; a GameObject and its Transform count as one target, so either may be passed.
int Kill(const Object* target, bool complete = false);
int Kill(int id, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
int Pause(const Object* target);
int Play(const Object* target);

}  // namespace tween
}  // namespace platform
