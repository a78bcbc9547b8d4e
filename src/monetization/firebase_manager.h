#pragma once
// The game's facade to the analytics and remote configuration services. The game never waits for
// analytics: what is logged before the service is ready waits in `_pending` and goes out, in order,
// once it is. Service calls always run on the main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/routine.h"

namespace sneakout {

class FirebaseManager : public MonoSingletonGlobal<FirebaseManager> {
 public:
  // A parameter's value as the game hands it over; the service gets text, whole or floating numbers.
  using Value = std::variant<std::monostate, std::string, int64_t, int32_t, double, float, bool>;
  using Pairs = std::vector<std::pair<std::string, Value>>;

  bool IsInitialized() const { return _initialized; }
  bool IsNativeAdItem() const { return _nativeAdItem; }
  bool IsBannerAd() const { return _bannerAd; }
  bool IsNativeAdFull() const { return _nativeAdFull; }

  void Start() override;

  void LogEvent(const std::string& message) { Log(message, {}); }
  void LogUMP(const std::string& message) { Log(message, {}); }
  void EventWinLevel(const std::string& number_win, const std::string& number_time);
  void EventLoseLevel(const std::string& number_lose, const std::string& number_time);
  void EventFirstLoseLevel(const std::string& number_time);
  void EventLeaveLevel(const std::string& number_home, const std::string& number_time);
  void EventClickItem(const std::string& message, const std::string& number_click);
  void LogDeviceInfo();
  // From any thread.
  void Log(const std::string& eventName, Pairs kvs);

  void FetchDataAsync(double cacheExpiration = 0);
  // How many logging actions wait for the service.
  size_t PendingCount() const;

 private:
  platform::Routine StartUp();
  void OnDependencies(int status);
  void FetchComplete(bool succeeded);
  void RunBuffered();
  static void BuildAndSend(const std::string& eventName, const Pairs& kvs);

  std::atomic<bool> _initialized{false};
  bool _nativeAdItem = false, _bannerAd = false, _nativeAdFull = false;
  bool _app = false;  // the service's application was created
  std::deque<std::function<void()>> _pending;
  mutable std::mutex _lock;
};

}  // namespace sneakout
