// The kinds of tweens: values through a getter and a setter, shakes and punches, and typing text.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tween_internal.h"

namespace platform {

namespace detail {

// Text helpers of tween_text.cpp that the public header does not need.
size_t Utf8Length(std::string_view text);
// Counts code points, not bytes, and gives back the whole text when `code_points` is larger than
// its length.
std::string Utf8Prefix(std::string_view text, size_t code_points);

// --- Kinds of tweens ---------------------------------------------------------------------------------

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
  // Both ends return their input untouched, because the trip through acos and angleAxis below
  // would round them.
  if (t == 0) return a;
  if (t == 1) return b;
  // q and -q are the same rotation. A negative dot means `b` is written on the far side, so
  // flipping it makes the turn the short way round.
  const Quat near = glm::dot(a, b) < 0 ? -b : b;
  const Quat delta = glm::normalize(near * glm::inverse(a));
  // Rounding can leave a unit quaternion's w just past 1, where acos gives NaN.
  const float w = std::clamp(delta.w, -1.0f, 1.0f);
  const float angle = 2 * std::acos(w);
  const float s = std::sqrt(std::max(0.0f, 1 - w * w));
  // `s` is the sine of half the angle. Near zero there is no usable axis and the divisions below
  // would blow up, so a plain blend stands in.
  if (s < 1e-6f) return glm::normalize(a * (1 - t) + near * t);
  const Vec3 axis(delta.x / s, delta.y / s, delta.z / s);
  // Scales the angle instead of blending components, so t may leave 0..1: a 90 degree turn at t =
  // 1.1 gives 99 degrees. `delta` was taken as near * inverse(a), so it has to multiply `a` from
  // the left.
  return glm::normalize(glm::angleAxis(angle * t, axis) * a);
}

// Relative ends and incremental loops: value + change, change = end - start, change scaled by loops.
template <class T>
T Plus(const T& a, const T& b) {
  // Serves the types with arithmetic operators. The plain overloads for Color and Quat win over
  // the template when the types match.
  return a + b;
}
Color Plus(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Quat Plus(const Quat& a, const Quat& b) {
  // The change goes on the right, matching Change below, so Plus(from, Change(from, to)) gives
  // `to` again. Swapping the order in just one of them breaks relative ends and incremental loops.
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
  // A turn this small has no reliable axis, so repeating it is treated as no turn at all.
  if (s < 1e-6f) return QuatIdentity();
  // Repeats a rotation by multiplying its angle about the same axis: 30 degrees with n = 3 gives
  // 90.
  return glm::angleAxis(2 * std::acos(w) * static_cast<float>(n), Vec3(q.x / s, q.y / s, q.z / s));
}

// Drives a value of type T known only through its getter and setter. Startup or MakeFrom fixes
// both ends once, and ApplyAt works from those stored ends and not from the current value, so
// frames do not accumulate error.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, const T& end)
      : get_(std::move(get)), set_(std::move(set)), end_input_(end) {}

  void Startup() override {
    // MakeFrom has already put the start value on the target. Reading the getter again would take
    // that as the start and lose the real end.
    if (values_read_) return;
    start_ = get_();
    end_ = relative ? Plus(start_, end_input_) : end_input_;
    values_read_ = true;
  }
  void ApplyAt(int loop, double local) override {
    // The fraction is not clamped here, so an ease that overshoots carries the value past its
    // ends.
    T value = Mix(start_, end_, EasedFraction(loop, local));
    // Each finished loop adds one whole change. From 0 to 10, loop 2 at its halfway point gives 5
    // + 10 * 2 = 25.
    if (loop_type == LoopType::Incremental && loop > 0)
      value = Plus(value, Times(Change(start_, end_), loop));
    set_(value);
  }
  void Rewind() override {
    // Before the ends are read `start_` is only a default value, which must not reach the setter.
    if (values_read_) set_(start_);
  }
  // Swaps the roles: the current value becomes the end and the given one the start. With 5 now and
  // a relative input of 3 it runs from 8 to 5. The start is set at once, without waiting for the
  // first ApplyAt.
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
  // Kept as given: the end itself, or a change from the current value when `relative` is set.
  T end_input_;
  T start_{};
  T end_{};
  bool values_read_ = false;
};

// Shakes and punches: a path of offsets from the start value, visited at even times, smoothed between
// points, and ending on a zero offset so the target comes back exactly.
class OffsetPathTween final : public TweenCore {
 public:
  OffsetPathTween(Transform* transform, Channel channel, std::vector<Vec3> points, bool snapping)
      : transform_(transform), channel_(channel), points_(std::move(points)), snapping_(snapping) {
    // Time maps straight onto the points. ApplyAt does its own smoothing between neighbours.
    ease = Ease::Linear;
  }

  // Offsets are added to these stored values and not to the live transform, so they do not pile up
  // from frame to frame.
  void Startup() override {
    base_position_ = transform_->localPosition();
    base_rotation_ = transform_->localRotation();
    base_scale_ = transform_->localScale();
  }
  void ApplyAt(int loop, double local) override {
    // The fraction becomes an index below, so an overshooting ease must not take it out of range.
    const float e = std::clamp(EasedFraction(loop, local), 0.0f, 1.0f);
    // Restoring the base avoids the rounding of adding a zero offset. The empty check also keeps
    // size() - 1 from wrapping.
    if (e >= 1 || points_.empty()) return Rewind();
    const float x = e * static_cast<float>(points_.size());
    // With 4 points, e = 0.625 gives x = 2.5 and i = 2: halfway from points_[1] to points_[2]. The
    // min covers x rounding up to the size.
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
        // Rounds the final position, not the offset, so a fractional base snaps too.
        if (snapping_) p = glm::round(p);
        return transform_->SetLocalPosition(p);
      }
      case Channel::Rotation:
        // The offset holds Euler angles, applied on the right, so it turns about the axes of the
        // base rotation.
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

// `vibrato` is points per second: 10 over 0.5 seconds gives 5. The minimum of 2 keeps the n - 1
// divisors below from being zero, and the maximum bounds the allocation.
int PathPoints(float duration, int vibrato) {
  const double n = std::round(std::max(0, vibrato) * static_cast<double>(duration));
  return static_cast<int>(std::clamp(n, 2.0, 10000.0));
}

Vec3 RandomDirection(Random& random) {
  // A uniform height and a uniform angle spread directions evenly over the sphere; `r` is the
  // circle's radius at that height.
  const float z = random.Range(-1.0f, 1.0f);
  const float a = random.Range(0.0f, 360.0f) * kDegToRad;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// `d` turned by up to `max_degrees` about a random axis square to it.
Vec3 Stray(Random& random, const Vec3& d, float max_degrees) {
  // `d` must have length 1. The helper must not be parallel to it, or the cross product vanishes
  // and normalize fails; for d = (1, 0, 0) the Y axis is used.
  const Vec3 helper = std::fabs(d.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 side = glm::normalize(glm::cross(d, helper));
  const Vec3 axis = QuatAngleAxis(random.Range(0.0f, 360.0f), d) * side;
  return QuatAngleAxis(random.Range(-max_degrees, max_degrees), axis) * d;
}

}  // namespace

std::vector<Vec3> ShakePoints(Random& random, float duration, const Vec3& strength, int vibrato,
                              float randomness, bool fade_out) {
  const int n = PathPoints(duration, vibrato);
  // clamp would let NaN through, hence the test first. At 0 the swings stay on one line; at 180
  // they may go anywhere.
  randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
  std::vector<Vec3> points;
  points.reserve(static_cast<size_t>(n));
  // Each swing roughly reverses the last, which is what makes it read as a shake and not a drift.
  Vec3 dir = RandomDirection(random);
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) dir = Stray(random, -dir, randomness);
    // With n = 5 the swings have strengths 1, 0.75, 0.5 and 0.25, and the zero point added last
    // makes the fifth.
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
    // Odd points swing to the other side, weakened by `elasticity`. For n = 5, a punch of 10 and
    // elasticity 0.5 the points are 10, -3.75, 5, -1.25 and 0. At elasticity 0 it returns to rest
    // without crossing over.
    points.push_back(i % 2 == 0 ? punch * k : -punch * (k * elasticity));
  }
  points.emplace_back(0);
  return points;
}

namespace {

// Turns the fraction into a count of characters and passes the setter that much of the text,
// calling it only when the count changes.
class TextTween final : public TweenCore {
 public:
  TextTween(std::function<void(const std::string&)> set, std::string text, bool rich)
      : set_(std::move(set)), text_(std::move(text)), rich_(rich) {}

  void Startup() override { total_ = rich_ ? tween::RichTextLength(text_) : Utf8Length(text_); }
  void ApplyAt(int loop, double local) override {
    const double e = std::clamp(static_cast<double>(EasedFraction(loop, local)), 0.0, 1.0);
    // The small nudge makes up for float rounding: 0.7f of 10 characters comes to 6.9999999, which
    // floor alone would cut to 6.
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
  // Matches no real count, so the first Show reaches the setter even for 0 characters.
  size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace

template <class T>
std::shared_ptr<TweenCore> NewValueTween(std::function<T()> get, std::function<void(T)> set, const T& end) {
  return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
}
// The template body lives in this file, so other files can link only the types listed here. A new
// type needs a line here and must work with Mix, Plus, Change and Times.
template std::shared_ptr<TweenCore> NewValueTween(std::function<float()>, std::function<void(float)>,
                                                  const float&);
template std::shared_ptr<TweenCore> NewValueTween(std::function<Vec2()>, std::function<void(Vec2)>,
                                                  const Vec2&);
template std::shared_ptr<TweenCore> NewValueTween(std::function<Vec3()>, std::function<void(Vec3)>,
                                                  const Vec3&);
template std::shared_ptr<TweenCore> NewValueTween(std::function<Quat()>, std::function<void(Quat)>,
                                                  const Quat&);
template std::shared_ptr<TweenCore> NewValueTween(std::function<Color()>, std::function<void(Color)>,
                                                  const Color&);

std::shared_ptr<TweenCore> NewOffsetPathTween(Transform* transform, Channel channel, std::vector<Vec3> points,
                                              bool snapping) {
  return std::make_shared<OffsetPathTween>(transform, channel, std::move(points), snapping);
}

std::shared_ptr<TweenCore> NewTextTween(std::function<void(const std::string&)> set, std::string text,
                                        bool rich) {
  return std::make_shared<TextTween>(std::move(set), std::move(text), rich);
}

}  // namespace detail

}  // namespace platform
