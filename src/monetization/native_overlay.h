#pragma once
// The in-house kit for the full-screen native overlay advert that an Android plug-in draws over the
// game. The plug-in's Java class is driven through the host's Java bridge; its callbacks arrive on
// its own threads, and the kit moves every event onto the main thread before game code runs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/java_bridge.h"

namespace Lumo::Monetize::Ads {

// A list of handlers that may be changed from one thread while another raises it: each change swaps
// in a new list with compare-and-swap, and a raise walks the list it found.
template <class... Args>
class AtomicEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // The token removes the handler again.
  uint64_t Add(Handler handler) {
    const uint64_t token = next_token_.fetch_add(1) + 1;
    Swap([&](List& list) { list.emplace_back(token, handler); });
    return token;
  }
  void Remove(uint64_t token) {
    Swap([&](List& list) {
      std::erase_if(list, [token](const auto& entry) { return entry.first == token; });
    });
  }
  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = list_.load();
    if (!list) return;
    for (const auto& entry : *list) entry.second(args...);
  }
  bool Empty() const {
    const std::shared_ptr<const List> list = list_.load();
    return !list || list->empty();
  }

 private:
  using List = std::vector<std::pair<uint64_t, Handler>>;
  template <class F>
  void Swap(F change) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(old ? *old : List());
      change(*next);
      if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }
  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<uint64_t> next_token_{0};
};

// The plug-in's error, kept as the Java object it passed.
class LoadAdError {
 public:
  explicit LoadAdError(std::shared_ptr<platform::services::JavaObject> error) : error(std::move(error)) {}
  std::string ToString() const { return error ? error->ToString() : std::string("null"); }
  std::shared_ptr<platform::services::JavaObject> error;
};

class INativeOverlay {
 public:
  virtual ~INativeOverlay() = default;
  virtual uint64_t AddOnImpression(std::function<void()> handler) = 0;
  virtual void RemoveOnImpression(uint64_t token) = 0;
  virtual uint64_t AddOnClicked(std::function<void()> handler) = 0;
  virtual void RemoveOnClicked(uint64_t token) = 0;
  virtual uint64_t AddOnClosed(std::function<void()> handler) = 0;
  virtual void RemoveOnClosed(uint64_t token) = 0;
  virtual uint64_t AddOnLoadSucceed(std::function<void()> handler) = 0;
  virtual void RemoveOnLoadSucceed(uint64_t token) = 0;
  virtual uint64_t AddOnLoadFailed(std::function<void(const LoadAdError&)> handler) = 0;
  virtual void RemoveOnLoadFailed(uint64_t token) = 0;
  virtual void Load(const std::string& adUnitId, int64_t refresh) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

// The Android client: drives com.vessa.plinth.HostNativeOverlay and is its callback object
// (com.vessa.plinth.HostNativeOverlayCallback).
class AndroidNativeOverlay : public INativeOverlay {
 public:
  static constexpr const char* kClassName = "com.vessa.plinth.HostNativeOverlay";
  static std::shared_ptr<AndroidNativeOverlay> Create();

  uint64_t AddOnImpression(std::function<void()> h) override { return OnImpression.Add(std::move(h)); }
  void RemoveOnImpression(uint64_t t) override { OnImpression.Remove(t); }
  uint64_t AddOnClicked(std::function<void()> h) override { return OnClicked.Add(std::move(h)); }
  void RemoveOnClicked(uint64_t t) override { OnClicked.Remove(t); }
  uint64_t AddOnClosed(std::function<void()> h) override { return OnClosed.Add(std::move(h)); }
  void RemoveOnClosed(uint64_t t) override { OnClosed.Remove(t); }
  uint64_t AddOnLoadSucceed(std::function<void()> h) override { return OnLoadSucceed.Add(std::move(h)); }
  void RemoveOnLoadSucceed(uint64_t t) override { OnLoadSucceed.Remove(t); }
  uint64_t AddOnLoadFailed(std::function<void(const LoadAdError&)> h) override { return OnLoadFailed.Add(std::move(h)); }
  void RemoveOnLoadFailed(uint64_t t) override { OnLoadFailed.Remove(t); }
  void Load(const std::string& adUnitId, int64_t refresh) override;
  void Show() override;
  void Destroy() override;

  AtomicEvent<> OnImpression, OnClicked, OnClosed, OnLoadSucceed;
  AtomicEvent<const LoadAdError&> OnLoadFailed;
  std::shared_ptr<platform::services::JavaObject> nativeOverlayAd;

 private:
  class Callback;
  AndroidNativeOverlay() = default;
  void Call(const std::string& method, const std::vector<platform::services::JavaValue>& args);
};

// What the game holds of a loaded overlay: the client's impression, click and close, raised again
// on the main thread.
class NativeOverlay {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<NativeOverlay>, const LoadAdError*)>;
  // Every load success of the client, the plug-in's refreshes included, calls `callback` again with a
  // fresh wrapper; a failure calls it with no overlay and the error.
  static void Load(const std::string& adUnitId, int64_t refresh, LoadCallback callback);

  explicit NativeOverlay(std::shared_ptr<INativeOverlay> client);
  ~NativeOverlay();
  NativeOverlay(const NativeOverlay&) = delete;
  NativeOverlay& operator=(const NativeOverlay&) = delete;

  void Show();
  void Destroy();

  AtomicEvent<> OnImpression, OnClicked, OnClosed;

 private:
  std::shared_ptr<INativeOverlay> _client;
  // Lets the client's handlers know this wrapper is gone.
  std::shared_ptr<std::atomic<NativeOverlay*>> self_;
  uint64_t impression_ = 0, clicked_ = 0, closed_ = 0;
};

}  // namespace Lumo::Monetize::Ads
