/*
 * Supplies the printable names of two status enums and the fallback services that ServiceHub's
 * accessors return while the matching plugged pointer is null. Each fallback that takes an answer
 * callback runs it inside the call, before returning, so a caller must have its own state ready
 * first and must not hold a non-recursive lock that the callback also takes. An empty callback is
 * skipped. The fallbacks keep no state, so repeating a call gives the same answer in any order.
 */
#include "platform/services/services.h"

#include "platform/log.h"

namespace platform::services {

// Returns string literals, so the pointer stays valid for good. Unknown leaves the switch and
// shares the final return with values outside the enum, such as a bad cast.
const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    case ConsentStatus::Unknown: break;
  }
  return "Unknown";
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: break;
  }
  return "UnavailableOther";
}

namespace {

// A machine without an ad network: it starts, and never has an advert to give.
class OfflineAds final : public AdNetwork {
 public:
  void SetRaiseAdEventsOnMainThread(bool) override {}
  void Initialize(InitializationAnswer answer) override {
    if (answer) answer({});
  }
  void LoadRewardedAd(const std::string&, const AdRequest&, LoadAnswer answer) override {
    // The advert is null here, so the receiver must test it before setting events or calling Show.
    if (answer) answer(nullptr, AdError{3, "No fill: this build has no ad network"});
  }
};

class OfflineConsent final : public ConsentSdk {
 public:
  ConsentStatus consentStatus() const override { return ConsentStatus::NotRequired; }
  // True even with no adverts to give: a caller that checks this goes on to its load call, and the
  // offline network then reports the no-fill error.
  bool canRequestAds() const override { return true; }
  bool isConsentFormAvailable() const override { return false; }
  void Update(const ConsentRequestParameters&, Answer answer) override {
    if (answer) answer(std::nullopt);
  }
  void LoadAndShowConsentFormIfRequired(Answer answer) override {
    if (answer) answer(std::nullopt);
  }
  void ShowPrivacyOptionsForm(Answer answer) override {
    // Unlike the two calls above, this one answers with an error, as no form is shown.
    if (answer) answer(FormError{1, "Privacy options are not required"});
  }
  void Reset() override {}
};

class OfflineAnalytics final : public Analytics {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
    if (answer) answer(DependencyStatus::Available);
  }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string&, const std::vector<EventParameter>&) override {}
};

class OfflineRemoteConfig final : public RemoteConfig {
 public:
  void Fetch(double, std::function<void(bool)> answer) override {
    if (answer) answer(false);
  }
  void Activate() override {}
  // Nothing rather than false, even after Activate, so a caller can tell a missing value from a
  // switched-off one and use its own default.
  std::optional<bool> GetBool(const std::string&) const override { return std::nullopt; }
};

class OfflineAttribution final : public Attribution {
 public:
  void StartAdRevenue() override {}
  void SetDebug(bool) override {}
  void LogAdRevenue(const AdRevenue&) override {}
};

// No Java here: no class can be made.
class OfflineJava final : public JavaBridge {
 public:
  // The proxy is not kept, so it never receives a callback from here.
  std::shared_ptr<JavaObject> NewObject(const std::string& className, std::shared_ptr<JavaProxy>) override {
    log::Warning("[Java] no Java bridge on this machine: " + className + " is not there");
    return nullptr;
  }
};

}  // namespace

// All six fallbacks are made up front, even if the host plugs in its own, so plugging a null
// pointer later returns the accessor to a live object.
ServiceHub::ServiceHub(Engine&)
    : offline_ads_(std::make_unique<OfflineAds>()),
      offline_consent_(std::make_unique<OfflineConsent>()),
      offline_analytics_(std::make_unique<OfflineAnalytics>()),
      offline_remote_config_(std::make_unique<OfflineRemoteConfig>()),
      offline_attribution_(std::make_unique<OfflineAttribution>()),
      offline_java_(std::make_unique<OfflineJava>()) {}

ServiceHub::~ServiceHub() = default;

}  // namespace platform::services
