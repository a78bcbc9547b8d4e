// The tween:: calls game code makes: each builds a tween of some kind and hands it to the current
// engine's manager.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween_internal.h"

namespace platform {

using detail::TweenCore;

// --- Free functions ----------------------------------------------------------------------------------

namespace tween {

namespace {
// Creators get null when no engine is current and turn it into an empty handle, so a chained call
// such as `.SetEase()` still has an object to work on. The kill, pause and query calls test
// HasCurrent themselves instead, so they don't log this error.
TweenManager* Manager() {
  if (!HasCurrent()) {
    log::Error("[Tween] no engine is running; the tween was not created");
    return nullptr;
  }
  return &CurrentEngine().tweens();
}

// Negative, NaN and infinite times all become 0, while 0.5 stays 0.5. An infinite duration would
// otherwise give a tween that never reaches its end. A duration of 0 is valid: EasedFraction then
// takes the fraction as 1, the end of the loop.
float Sanitized(float seconds) {
  return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

// The null test has to come first, as IsAlive is called through the pointer. `what` is the public
// function's name, so the warning points at the call that went wrong.
bool Usable(const Transform* t, const char* what) {
  if (t && t->IsAlive()) return true;
  log::Warning(std::string("[Tween] ") + what + ": the transform is null or destroyed");
  return false;
}

// The common last step for value, path and text tweens. Duration and target are filled in before
// the manager gets the core. A null target leaves has_target false, so TargetAlive stays true and
// the tween isn't tied to any object's lifetime. Without a manager the core is simply released
// with its shared_ptr.
Tween AddCore(std::shared_ptr<TweenCore> core, const Object* target, float duration) {
  auto* m = Manager();
  if (!m) return Tween();
  core->duration = Sanitized(duration);
  core->SetTargetObject(target);
  return m->Add(std::move(core));
}

// Callers name T explicitly, because a lambda can't be deduced as a std::function<T()>. Nothing
// here tests the two functions; ToChecked does that for those that come from game code.
template <class T>
Tween AddValue(const Object* target, std::function<T()> get, std::function<void(T)> set, const T& end,
               float duration) {
  return AddCore(detail::NewValueTween<T>(std::move(get), std::move(set), end), target, duration);
}

// Calling an empty std::function throws, so both are tested now rather than when the tween first
// plays. A null target is allowed and passes without a warning.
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
  // The lambdas below hold the raw pointer. That relies on `t` also being the tween's target,
  // since a tween is dropped once its target is destroyed.
  if (!Usable(t, what)) return Tween();
  return AddValue<float>(
      t, [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
      [t, axis, local](float v) {
        // The whole position is read again on every step and only one axis replaced: with (1, 2,
        // 3), axis 1 and v = 5, it writes (1, 5, 3). MoveX and MoveY can therefore run together on
        // one transform; a position remembered from the start would undo the other tween's
        // progress.
        Vec3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        if (local)
          t->SetLocalPosition(p);
        else
          t->SetPosition(p);
      },
      to, duration);
}

// The mode picks the type that is interpolated. FastBeyond360 blends the Euler angles as plain
// numbers, so 0 to 720 passes through 360 and turns twice. Otherwise the angles become a
// quaternion, which can't hold whole turns: 720 is the same rotation as 0, and 0 to 270 goes 90
// degrees the other way.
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

// Expects a transform already checked by the caller. `duration` may still be raw here because
// AddCore cleans it; callers pass the same cleaned value to the point builders, so points and
// playing time agree.
Tween AddPath(Transform* t, detail::Channel channel, std::vector<Vec3> points, float duration,
              bool snapping) {
  return AddCore(detail::NewOffsetPathTween(t, channel, std::move(points), snapping), t, duration);
}

// The points are drawn from the engine's random source now, not when the tween starts, so adding
// or reordering shakes changes what later draws in a seeded run return.
Tween Shake(Transform* t, detail::Channel channel, float duration, const Vec3& strength, int vibrato,
            float randomness, bool snapping, bool fade_out, const char* what) {
  // The engine is needed for its random source before AddCore would look for it. Without one this
  // returns an empty handle and logs nothing.
  if (!Usable(t, what) || !HasCurrent()) return Tween();
  auto points =
      detail::ShakePoints(CurrentEngine().random(), Sanitized(duration), strength, vibrato, randomness, fade_out);
  return AddPath(t, channel, std::move(points), duration, snapping);
}

}  // namespace

// Writes all three world axes at each step, so a MoveX running on the same transform competes with
// it, and whichever is applied later in the frame wins.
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

// Reads and writes the position relative to the parent, so the object keeps following a parent
// that moves meanwhile.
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

// The end value is brought to unit length first, as only unit quaternions stand for pure
// rotations; (2, 0, 0, 0) becomes (1, 0, 0, 0).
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

// Vec3(to) puts the number on all axes, so a scale of (1, 2, 1) tweened to 3 ends at (3, 3, 3) and
// loses its proportions.
Tween Scale(Transform* t, float to, float duration) {
  return Scale(t, Vec3(to), duration);
}
Tween Scale(Transform* t, const Vec3& to, float duration) {
  if (!Usable(t, "Scale")) return Tween();
  return AddValue<Vec3>(
      t, [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, to, duration);
}

// One strength becomes the same strength on each axis; pass a Vec3 with a 0 to weaken a single
// axis.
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
// Snapping is fixed to false for rotations and scales; only positions offer it.
Tween ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fade_out) {
  return Shake(t, detail::Channel::Rotation, duration, strength, vibrato, randomness, false, fade_out,
               "ShakeRotation");
}
Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fade_out) {
  return Shake(t, detail::Channel::Scale, duration, Vec3(strength), vibrato, randomness, false, fade_out,
               "ShakeScale");
}

// Punch points need no random source, so unlike a shake, a punch made without an engine gets as
// far as AddCore and logs the error there. The duration is cleaned here too, because the points
// are built before AddCore sees it.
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

// The overloads exist to fix T for ToChecked, so callers can pass plain lambdas.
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

// There is no getter because typing starts from empty text, whatever the target shows now.
Tween TypeText(Object* target, std::function<void(const std::string&)> setter, std::string full_text,
               float duration, bool rich_text) {
  if (!setter) {
    log::Warning("[Tween] TypeText: a setter is needed");
    return Tween();
  }
  return AddCore(detail::NewTextTween(std::move(setter), std::move(full_text), rich_text), target, duration);
}

Sequence NewSequence() {
  auto* m = Manager();
  return m ? m->AddSequence() : Sequence();
}

// The wait is the duration of a bare TweenCore, not its delay, and the callback is its
// on_complete. Killing it early therefore skips the callback, while completing it runs the
// callback ahead of time. At a time scale of 0.5, a scaled call of 3 seconds takes 6 real ones.
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignore_time_scale) {
  auto* m = Manager();
  if (!m) return Tween();
  // No target is set, so destroying an object that the callback captures doesn't cancel the call
  // unless the caller adds SetTarget.
  auto core = std::make_shared<TweenCore>();
  core->duration = Sanitized(seconds);
  core->ease = Ease::Linear;
  core->ignore_time_scale = ignore_time_scale;
  core->on_complete = std::move(callback);
  return m->Add(std::move(core));
}

// Returns 0 without an engine, so cleanup code may call it when none is running.
int Kill(const Object* target, bool complete) {
  return HasCurrent() ? CurrentEngine().tweens().Kill(target, complete) : 0;
}
int Kill(int id, bool complete) {
  return HasCurrent() ? CurrentEngine().tweens().Kill(id, complete) : 0;
}
// Text and number ids are kept in separate fields, so "7" doesn't match a tween whose id is the
// number 7.
int Kill(std::string_view id, bool complete) {
  return HasCurrent() ? CurrentEngine().tweens().Kill(id, complete) : 0;
}
int KillAll(bool complete) {
  return HasCurrent() ? CurrentEngine().tweens().KillAll(complete) : 0;
}
bool IsTweening(const Object* target) {
  return HasCurrent() && CurrentEngine().tweens().IsTweening(target);
}
// The pause is a flag on each tween, not on the target: a tween created for the same object
// afterwards starts unpaused.
int Pause(const Object* target) {
  return HasCurrent() ? CurrentEngine().tweens().SetPaused(target, true) : 0;
}
int Play(const Object* target) {
  return HasCurrent() ? CurrentEngine().tweens().SetPaused(target, false) : 0;
}

}  // namespace tween
}  // namespace platform
