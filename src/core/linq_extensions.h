#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace sneakout {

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

}  // namespace sneakout
