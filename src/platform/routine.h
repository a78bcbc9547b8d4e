#pragma once
// Routines: work that spans frames, written as C++20 coroutines and owned by a component.
//
//   Routine Blink(Light* light) {
//     for (int i = 0; i < 3; ++i) {
//       light->intensity = 0;
//       co_await WaitSeconds(0.25f);       // game time: stands still while the time scale is 0
//       light->intensity = 1;
//       co_await WaitRealSeconds(0.25f);   // wall time of the run: ignores the time scale
//     }
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherRoutine();             // runs the other routine to its end first
//   }
//   StartRoutine(this, Blink(light));
//
// A routine runs at once up to its first wait, then is resumed after the frame's updates when its
// wait is over. It stops when its owner is destroyed or its owner's object is deactivated (disabling
// the component alone does not stop it), and when StopRoutine is called. A routine must not capture
// references to locals of its caller by reference: its frame outlives the call that started it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace platform {

struct TimeState;

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, ScaledUntil, RealUntil, Condition, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::unique_ptr<std::function<bool()>> condition;
    handle_type child;
    handle_type parent;
    bool done = false;

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(handle_type h) noexcept {
        h.promise().done = true;
        if (auto p = h.promise().parent) return p;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.promise().done; }
  handle_type Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it as a child; the awaiting routine continues when the child ends.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(handle_type parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = h_;
    h_.promise().parent = parent;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  explicit Routine(handle_type h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

namespace detail {
// g++ 12 destroys some temporaries of a co_await expression twice. Awaiters are therefore trivially
// destructible (the condition travels as a raw pointer that the promise adopts), and a condition
// written as a temporary lambda must not own anything that needs destroying: name it first.
struct WaitAwaiter {
  Routine::WaitKind kind;
  double seconds = 0;
  std::function<bool()>* condition = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h);
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter>);

template <class F>
constexpr void CheckCondition() {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "this compiler destroys a temporary lambda in a co_await expression twice: give a lambda that "
                "captures handles, strings or functions a name before co_await WaitUntil(name)");
}
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame}; }
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {Routine::WaitKind::ScaledUntil, seconds}; }
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {Routine::WaitKind::RealUntil, seconds}; }
template <class F>
detail::WaitAwaiter WaitUntil(F&& condition) {
  detail::CheckCondition<F>();
  return {Routine::WaitKind::Condition, 0, new std::function<bool()>(std::forward<F>(condition))};
}
template <class F>
detail::WaitAwaiter WaitWhile(F&& condition) {
  detail::CheckCondition<F>();
  return {Routine::WaitKind::Condition, 0,
          new std::function<bool()>([c = std::function<bool()>(std::forward<F>(condition))] { return !c(); })};
}

// Identifies a started routine for StopRoutine; 0 is "none".
using RoutineId = uint64_t;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  size_t Count() const;
  // Resumes every routine whose wait is over; called once per frame by the engine.
  void Tick();

  const TimeState& time() const { return time_; }

 private:
  struct Entry {
    RoutineId id;
    const Component* owner_raw;
    Handle<Component> owner;
    Routine::handle_type top;
    bool stopped = false;
  };
  void StopEntry(Entry& e);
  void Step(size_t index);
  const TimeState& time_;
  std::vector<Entry> entries_;
  RoutineId next_id_ = 1;
  bool ticking_ = false;
  RoutineId running_ = 0;  // the routine being resumed: stopping it waits until it yields
};

RoutineId StartRoutine(Component* owner, Routine routine);
void StopRoutine(RoutineId id);
void StopAllRoutines(const Component* owner);

}  // namespace platform
