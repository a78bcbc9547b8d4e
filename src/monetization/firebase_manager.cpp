/*
 * Starts the analytics service, sends game events to it and reads the remote advert flags. Start
 * launches a routine that asks for the dependency check; a good answer reaches OnDependencies on
 * the main thread, which opens the gate, drains the waiting events and fetches the remote config.
 * Log is the single way in for events: it buffers while `_initialized` is false and otherwise goes
 * straight to BuildAndSend. `_lock` guards the buffer and the moment the flag changes.
 */
#include "monetization/firebase_manager.h"

#include <exception>
#include <type_traits>

#include "core/manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/services.h"

namespace sneakout {

namespace svc = platform::services;

void FirebaseManager::Start() {
  if (!IsSingletonOwner()) return;
  platform::StartRoutine(this, StartUp());
}

platform::Routine FirebaseManager::StartUp() {
  _app = true;
  co_await platform::NextFrame();
  platform::Handle<FirebaseManager> self(this);
  // The answer may come on the service's thread; it continues on the main thread.
  svc::Of(platform::Current()).analytics().CheckAndFixDependencies([self](svc::DependencyStatus status) {
    // The status is copied into the task, and the manager is looked up only when the task runs, as
    // it may be gone by then.
    platform::Current().tasks().Enqueue([self, status] {
      if (FirebaseManager* manager = self.Get()) manager->OnDependencies(static_cast<int>(status));
    });
  });
  co_await platform::WaitSeconds(1);
}

void FirebaseManager::OnDependencies(int status) {
  // The header takes the status as an int, so it needs no services header; here it becomes the
  // enum again.
  const auto dependency = static_cast<svc::DependencyStatus>(status);
  if (dependency != svc::DependencyStatus::Available) {
    platform::log::Error(std::string("[FirebaseManager] Could not resolve Firebase dependencies: ") +
                         svc::DependencyStatusName(dependency));
    // `_initialized` stays false on this path, so Log goes on buffering, and neither the remote
    // config nor the device info is requested.
    return;
  }
  svc::Of(platform::Current()).analytics().SetAnalyticsCollectionEnabled(true);
  {
    // Set under the lock, so an event logged meanwhile is either buffered before the drain or sent
    // after it, never ahead of older ones.
    std::lock_guard lock(_lock);
    _initialized = true;
  }
  RunBuffered();
  FetchDataAsync();
  // The flag is already set, so this event skips the buffer and follows the events drained above.
  LogDeviceInfo();
  if (Manager* manager = Manager::Existing()) manager->IsFirebase = true;
}

void FirebaseManager::EventWinLevel(const std::string& number_win, const std::string& number_time) {
  Log("win_level", {{"win_level_count", number_win}, {"play_time", number_time}});
}
void FirebaseManager::EventLoseLevel(const std::string& number_lose, const std::string& number_time) {
  Log("lose_level", {{"lose_level_count", number_lose}, {"play_time", number_time}});
}
void FirebaseManager::EventFirstLoseLevel(const std::string& number_time) {
  Log("first_lose", {{"play_time", number_time}});
}
void FirebaseManager::EventLeaveLevel(const std::string& number_home, const std::string& number_time) {
  Log("leave_level", {{"leave_level_count", number_home}, {"play_time", number_time}});
}
void FirebaseManager::EventClickItem(const std::string& message, const std::string& number_click) {
  // The item becomes part of the event name: "hint" is logged as "item_hint", with the click count
  // as its parameter.
  Log("item_" + message, {{"click_number", number_click}});
}

void FirebaseManager::LogDeviceInfo() {
  const svc::DeviceDescription& device = svc::Of(platform::Current()).device();
  Log("[Device] " + device.model + " - " + device.operatingSystem, {});
}

void FirebaseManager::Log(const std::string& eventName, Pairs kvs) {
  std::unique_lock lock(_lock);
  if (!_initialized) {
    // The name is copied and the pairs are moved into the closure, so the event no longer depends
    // on the caller's data. Its parameters are built only when the buffer is drained.
    _pending.push_back([eventName, kvs = std::move(kvs)] { BuildAndSend(eventName, kvs); });
    return;
  }
  // The lock covers only the choice between buffering and sending; building and logging the event
  // need not hold up other threads.
  lock.unlock();
  BuildAndSend(eventName, kvs);
}

size_t FirebaseManager::PendingCount() const {
  std::lock_guard lock(_lock);
  return _pending.size();
}

void FirebaseManager::RunBuffered() {
  // The lock is held while the actions run and the mutex is not recursive, so an action must not
  // call Log or PendingCount. BuildAndSend is static and does not take the lock.
  std::lock_guard lock(_lock);
  while (!_pending.empty()) {
    std::function<void()> action = std::move(_pending.front());
    // Popped before it runs, so an action that throws is reported once and dropped, and the loop
    // moves on to the next.
    _pending.pop_front();
    try {
      action();
    } catch (const std::exception& e) {
      platform::log::Warning(std::string("[FirebaseManager] Buffered event error: ") + e.what());
    }
  }
}

// Turns each variant into one of the service's three kinds: true becomes Integer 1, an int32_t 7
// becomes Integer 7 and a float 1.5 becomes Floating 1.5. The pairs keep their order.
void FirebaseManager::BuildAndSend(const std::string& eventName, const Pairs& kvs) {
  std::vector<svc::EventParameter> parameters;
  parameters.reserve(kvs.size());
  for (const auto& [name, value] : kvs) {
    svc::EventParameter p;
    p.name = name;
    std::visit(
        [&p](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            p.kind = svc::EventParameter::Kind::Text;  // a missing value is the empty text
          } else if constexpr (std::is_same_v<V, std::string>) {
            p.kind = svc::EventParameter::Kind::Text;
            p.text = v;
          } else if constexpr (std::is_same_v<V, bool>) {
            p.kind = svc::EventParameter::Kind::Integer;
            p.integer = v ? 1 : 0;
          } else if constexpr (std::is_integral_v<V>) {
            p.kind = svc::EventParameter::Kind::Integer;
            p.integer = v;
          } else {
            p.kind = svc::EventParameter::Kind::Floating;
            p.floating = v;
          }
        },
        value);
    parameters.push_back(std::move(p));
  }
  // Built before the parameters are moved into the task below. A win gives "[FirebaseManager]
  // LogEvent win_level win_level_count=3 play_time=42".
  std::string line = "[FirebaseManager] LogEvent " + eventName;
  for (const svc::EventParameter& p : parameters)
    line += " " + p.name + "=" +
            (p.kind == svc::EventParameter::Kind::Text      ? p.text
             : p.kind == svc::EventParameter::Kind::Integer ? std::to_string(p.integer)
                                                            : std::to_string(p.floating));
  platform::log::Debug(line);
  platform::Current().tasks().Enqueue([eventName, parameters = std::move(parameters)] {
    svc::Of(platform::Current()).analytics().LogEvent(eventName, parameters);
  });
}

void FirebaseManager::FetchDataAsync(double cacheExpiration) {
  platform::Handle<FirebaseManager> self(this);
  svc::Of(platform::Current()).remoteConfig().Fetch(cacheExpiration, [self](bool succeeded) {
    platform::Current().tasks().Enqueue([self, succeeded] {
      if (FirebaseManager* manager = self.Get()) manager->FetchComplete(succeeded);
    });
  });
}

namespace {
bool FirebaseRemoteFlag(svc::RemoteConfig& rc, const std::string& key, bool fallback) {
  return rc.GetBool(key).value_or(fallback);
}
}  // namespace

void FirebaseManager::FetchComplete(bool succeeded) {
  if (!succeeded) {
    platform::log::Info("[FirebaseManager] Remote config fetch failed; the flags stay as they were");
    return;
  }
  svc::RemoteConfig& rc = svc::Of(platform::Current()).remoteConfig();
  // Fetched values take effect only once activated, so this must come before the reads.
  rc.Activate();
  // A key without a value falls back to false, so it turns its flag off even if an earlier fetch
  // had turned it on.
  _nativeAdItem = FirebaseRemoteFlag(rc, "native_ad_item", false);
  _bannerAd = FirebaseRemoteFlag(rc, "banner_ad", false);
  _nativeAdFull = FirebaseRemoteFlag(rc, "native_ad_full", false);
  platform::log::Info(std::string("[FirebaseManager] Remote config: native_ad_item ") + (_nativeAdItem ? "true" : "false") +
                      ", banner_ad " + (_bannerAd ? "true" : "false") + ", native_ad_full " +
                      (_nativeAdFull ? "true" : "false"));
}

}  // namespace sneakout
