#pragma once
// Small helper families shared by the game: time texts, cached wait lengths, vector and rotation
// editing, iteration over lists and children, text building and two log shorthands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sneakout {

class StaticTimerHelper {
 public:
  // Whole seconds from 1 January 1970 00:00 to now on the local wall clock, as the platform reads it.
  static int64_t CurrentTimeInSecond();
  // "2m 5s" for 125.
  static std::string ConvertSeconds(int64_t n);
  // "02:05" for 125.
  static std::string FormatTime(int64_t n);

  struct LocalDateTime {
    int year, month, day, hour, minute, second;
  };
  // The calendar date and time of a local wall-clock second (proleptic Gregorian).
  static LocalDateTime ToLocalDateTime(int64_t local_seconds);
};

// The wait lengths the game's routines use. Routines here wait on plain durations, so the cache of
// ready-made wait objects is not needed; `GetWFSCache` keeps the call that other code knows.
class WaitForSecondCache {
 public:
  static constexpr float WAIT_TIME_MIN = 0.05f;
  static constexpr float WAIT_TIME_ZERO_POINT_ONE = 0.1f;
  static constexpr float WAIT_TIME_QUARTER = 0.25f;
  static constexpr float WAIT_TIME_ZERO_POINT_THIRTY_FIVE = 0.35f;
  static constexpr float WAIT_TIME_HAFT = 0.5f;
  static constexpr float WAIT_TIME_ONE = 1.0f;
  static constexpr float WAIT_TIME_ONE_POINT_FIVE = 1.5f;
  static constexpr float WAIT_TIME_TWO = 2.0f;
  static constexpr float WAIT_TIME_THREE = 3.0f;
  static constexpr float WAIT_TIME_FOUR = 4.0f;
  static constexpr float WAIT_TIME_FIVE = 5.0f;
  static constexpr float WAIT_TIME_EIGHT = 8.0f;
  static platform::detail::WaitAwaiter GetWFSCache(float key) { return platform::WaitSeconds(key); }
};

class VectorExtensions {
 public:
  using Vec2 = platform::Vec2;
  using Vec3 = platform::Vec3;
  using Quat = platform::Quat;

  static Vec2 Create2D(float x, float y) { return {x, y}; }
  static Vec3 Create3D(float x, float y, float z) { return {x, y, z}; }
  static Vec2 WithX(Vec2 v, float x) { return {x, v.y}; }
  static Vec2 WithY(Vec2 v, float y) { return {v.x, y}; }
  static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
  static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
  static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
  static Vec3 WithXZ(Vec3 v, float x, float z) { return {x, v.y, z}; }
  static Vec2 AddX(Vec2 v, float x) { return {v.x + x, v.y}; }
  static Vec2 AddY(Vec2 v, float y) { return {v.x, v.y + y}; }
  static Vec3 AddX(Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
  static Vec3 AddY(Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
  static Vec3 AddZ(Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
  static Vec2 ScaleRate(Vec2 v, float s) { return v * s; }
  static Vec3 ScaleRate(Vec3 v, float s) { return v * s; }
  // The input is not used: the result is (s, s, s) whatever it was.
  static Vec3 ScaleValue(Vec3 /*v*/, float s) { return {s, s, s}; }

  // Rotations are edited in Euler degrees, each angle first brought into 0..360.
  static Quat WithX(Quat q, float degrees);
  static Quat WithY(Quat q, float degrees);
  static Quat WithZ(Quat q, float degrees);
  static Quat AddY(Quat q, float degrees);
  static Quat AddZ(Quat q, float degrees);
  static Quat Add(Quat q, Vec3 offset_degrees);
};

class ColorExtensions {
 public:
  static platform::Color WithAlpha(platform::Color c, float a) {
    c.a = a;
    return c;
  }
};

namespace detail {
// A "missing" element is a null pointer or a handle whose object is gone; values are never missing.
template <class T>
bool IsMissing(const T& item) {
  if constexpr (std::is_pointer_v<T>)
    return item == nullptr;
  else if constexpr (requires { item.Get(); })
    return item.Get() == nullptr;
  else if constexpr (
      requires { static_cast<bool>(item); } && requires { item.get(); })
    return !static_cast<bool>(item);
  else
    return false;
}
// Fixed arrays (built-in and std::array) are the "arrays" of the helpers below; everything else is a
// list.
template <class Seq>
inline constexpr bool kIsFixedArray = std::is_array_v<Seq>;
template <class T, std::size_t N>
inline constexpr bool kIsFixedArray<std::array<T, N>> = true;
template <class T, std::size_t N>
inline constexpr bool kIsFixedArray<const std::array<T, N>> = true;
// An empty std::function or a null function pointer is a missing action.
template <class F>
bool HasAction(const F& action) {
  if constexpr (std::is_pointer_v<std::decay_t<F>> || requires { action.target_type(); })
    return static_cast<bool>(action);
  else
    return true;
}
}  // namespace detail

// Iteration helpers; each does nothing when the action is missing.
class LinqExtensions {
 public:
  // In order with a running index from 0.
  template <class Seq, class F>
  requires std::is_invocable_v<F&, decltype(*std::begin(std::declval<Seq&>())), int>
  static void ForEach(Seq& seq, F&& action) {
    if (!detail::HasAction(action)) return;
    int index = 0;
    for (auto& item : seq) action(item, index++);
  }
  // In order, skipping missing elements.
  template <class Seq, class F>
  requires std::is_invocable_v<F&, decltype(*std::begin(std::declval<Seq&>()))>
  static void ForEach(Seq& seq, F&& action) {
    if (!detail::HasAction(action)) return;
    for (auto& item : seq)
      if (!detail::IsMissing(item)) action(item);
  }
  // Lists: every element. Arrays of references: missing elements skipped (see ForEach).
  template <class Seq, class F>
  requires std::is_invocable_v<F&, decltype(*std::begin(std::declval<Seq&>()))>
  static void SimpleForEach(Seq& seq, F&& action) {
    if (!detail::HasAction(action)) return;
    for (auto& item : seq)
      if (!detail::kIsFixedArray<Seq> || !detail::IsMissing(item)) action(item);
  }
  template <class Seq, class F>
  requires std::is_invocable_v<F&, decltype(*std::begin(std::declval<Seq&>())), int>
  static void SimpleForEach(Seq& seq, F&& action) { ForEach(seq, std::forward<F>(action)); }
  template <class Seq, class F>
  static void ForEachReverse(Seq& seq, F&& action) {
    if (!detail::HasAction(action)) return;
    for (auto it = std::rbegin(seq); it != std::rend(seq); ++it) action(*it);
  }

  // Children as they are when the walk begins, so an action that reparents or adds children does not
  // disturb it; a child destroyed by an earlier action is skipped.
  template <class F>
  static void ForChild(platform::Transform* transform, F&& action) {
    if (!transform || !detail::HasAction(action)) return;
    for (auto& child : Snapshot(transform))
      if (platform::Transform* t = child.Get()) action(t);
  }
  template <class F>
  static void ForChildReverse(platform::Transform* transform, F&& action) {
    if (!transform || !detail::HasAction(action)) return;
    const auto children = Snapshot(transform);
    for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
      platform::Transform* t = children[static_cast<size_t>(i)].Get();
      if (!t) continue;
      if constexpr (std::is_invocable_v<F&, int, platform::Transform*>)
        action(i, t);
      else
        action(t);
    }
  }

 private:
  static std::vector<platform::Handle<platform::Transform>> Snapshot(const platform::Transform* transform) {
    std::vector<platform::Handle<platform::Transform>> out;
    out.reserve(transform->children().size());
    for (platform::Transform* c : transform->children()) out.emplace_back(c);
    return out;
  }
};

// Text building: the text forms of the pieces, concatenated.
class OptimizeComponent {
 public:
  template <class... Pieces>
  static std::string GetStringOptimize(const Pieces&... pieces) {
    std::string out;
    (Append(out, pieces), ...);
    return out;
  }
  static std::string AddString(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
  }

 private:
  static void Append(std::string& out, std::string_view s) { out += s; }
  static void Append(std::string& out, const char* s) { out += s ? s : ""; }
  static void Append(std::string& out, const std::string& s) { out += s; }
  static void Append(std::string& out, char c) { out += c; }
  static void Append(std::string& out, bool b) { out += b ? "True" : "False"; }
  template <class T>
  requires std::is_arithmetic_v<T>
  static void Append(std::string& out, T v) {
    std::ostringstream s;
    s << v;
    out += s.str();
  }
};

class LogSystem {
 public:
  static void LogError(std::string_view text) { platform::log::Error(text); }
  static void LogSuccess(std::string_view text) { platform::log::Success(text); }
};

}  // namespace sneakout
