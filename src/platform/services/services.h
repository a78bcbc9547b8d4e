#pragma once
// The outside services the game takes from its host: an ad network, a consent SDK, analytics with
// remote configuration, an attribution service, a bridge to an Android plug-in's Java classes. Their answers may come later and from another thread,
// as the real SDKs' do; each interface says which calls answer where.
//
// A host plugs its own in (host/services holds local stand-ins); what it leaves empty is a built-in
// offline service that answers at once on the calling thread: consent not required, an ad network
// that starts with no adapters and never fills, analytics that drops what it is given. Game code asks
// `services::Of(engine)` and never tests whether a service is there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/services/java_bridge.h"

namespace platform::services {

// --- Ad network ---------------------------------------------------------------------------------

struct AdValue {
  int64_t valueMicros = 0;  // the paid amount in millionths of the currency
  std::string currencyCode;
  int precision = 0;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
};

struct AdRequest {};

// A loaded rewarded advert. Its events are raised on the main thread's task queue when the network
// was asked to (SetRaiseAdEventsOnMainThread), otherwise on the network's own thread; set them
// before Show.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual bool CanShowAd() const = 0;
  // `onUserEarnedReward` runs where the events do, only when the reward is earned.
  virtual void Show(std::function<void(Reward)> onUserEarnedReward) = 0;
  virtual void Destroy() = 0;

  std::function<void(AdValue)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(AdError)> OnAdFullScreenContentFailed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void SetiOSAppPauseOnBackground(bool /*pause*/) {}
  virtual void SetRaiseAdEventsOnMainThread(bool onMain) = 0;
  // The adapters in the order the network reports them.
  using InitializationAnswer = std::function<void(std::vector<AdapterStatus>)>;
  virtual void Initialize(InitializationAnswer answer) = 0;
  // Exactly one answer: an advert, or no advert and an error.
  using LoadAnswer = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadAnswer answer) = 0;
};

// --- Consent ------------------------------------------------------------------------------------

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
};

// Answers may come on any thread; the status and the flags may be read from any thread.
class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual ConsentStatus consentStatus() const = 0;
  virtual bool canRequestAds() const = 0;
  virtual bool isConsentFormAvailable() const = 0;
  using Answer = std::function<void(std::optional<FormError>)>;
  virtual void Update(const ConsentRequestParameters& parameters, Answer answer) = 0;
  // Shows the form only when the status is Required; answers once it is dismissed (or at once).
  virtual void LoadAndShowConsentFormIfRequired(Answer answer) = 0;
  virtual void ShowPrivacyOptionsForm(Answer answer) = 0;
  virtual void Reset() = 0;
};

// --- Analytics, remote configuration, attribution -----------------------------------------------

// A parameter's value: text, a whole number or a floating number.
struct EventParameter {
  enum class Kind { Text, Integer, Floating };
  std::string name;
  Kind kind = Kind::Text;
  std::string text;
  int64_t integer = 0;
  double floating = 0;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// Log calls are made on the main thread; the dependency answer may come on any thread.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

// Fetched values become readable after Activate. The fetch answer may come on any thread.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void Fetch(double cacheExpirationSeconds, std::function<void(bool succeeded)> answer) = 0;
  virtual void Activate() = 0;
  // The activated value, or nothing when the key is unknown or not a boolean.
  virtual std::optional<bool> GetBool(const std::string& key) const = 0;
};

struct AdRevenue {
  std::string monetizationNetwork;  // "admob"
  std::string mediationNetwork;     // the service's own name for it
  double revenue = 0;
  std::string currencyCode;
  std::vector<std::pair<std::string, std::string>> additionalParameters;
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void StartAdRevenue() = 0;
  virtual void SetDebug(bool debug) = 0;
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

// --- The hub ------------------------------------------------------------------------------------

// What the device says it is, for the analytics' device event: no host or user names in it.
struct DeviceDescription {
  std::string model = "Unknown";
  std::string operatingSystem = "Unknown";
  // The device orientation's name: "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft",
  // "LandscapeRight", "FaceUp" or "FaceDown".
  std::string orientation = "Unknown";
};

// Per engine, so each test starts with the services it plugs in. The host owns what it plugs in
// and keeps it alive as long as the engine.
class ServiceHub : public EngineSystem {
 public:
  explicit ServiceHub(Engine& engine);
  ~ServiceHub() override;

  AdNetwork& ads() { return ads_ ? *ads_ : *offline_ads_; }
  ConsentSdk& consent() { return consent_ ? *consent_ : *offline_consent_; }
  Analytics& analytics() { return analytics_ ? *analytics_ : *offline_analytics_; }
  RemoteConfig& remoteConfig() { return remote_config_ ? *remote_config_ : *offline_remote_config_; }
  Attribution& attribution() { return attribution_ ? *attribution_ : *offline_attribution_; }
  JavaBridge& java() { return java_ ? *java_ : *offline_java_; }
  const DeviceDescription& device() const { return device_; }

  void Plug(AdNetwork* ads) { ads_ = ads; }
  void Plug(ConsentSdk* consent) { consent_ = consent; }
  void Plug(Analytics* analytics) { analytics_ = analytics; }
  void Plug(RemoteConfig* config) { remote_config_ = config; }
  void Plug(Attribution* attribution) { attribution_ = attribution; }
  void Plug(JavaBridge* java) { java_ = java; }
  void SetDevice(DeviceDescription device) { device_ = std::move(device); }

 private:
  AdNetwork* ads_ = nullptr;
  ConsentSdk* consent_ = nullptr;
  Analytics* analytics_ = nullptr;
  RemoteConfig* remote_config_ = nullptr;
  Attribution* attribution_ = nullptr;
  JavaBridge* java_ = nullptr;
  std::unique_ptr<AdNetwork> offline_ads_;
  std::unique_ptr<ConsentSdk> offline_consent_;
  std::unique_ptr<Analytics> offline_analytics_;
  std::unique_ptr<RemoteConfig> offline_remote_config_;
  std::unique_ptr<Attribution> offline_attribution_;
  std::unique_ptr<JavaBridge> offline_java_;
  DeviceDescription device_;
};

inline ServiceHub& Of(GameEngine& engine) { return engine.System<ServiceHub>(); }

}  // namespace platform::services
