/*
 * Gathers consent with the game paused, then starts the routine that was handed in to load ads.
 * DOGatherConsent sets the time scale to 0, resets the consent state, requests an update and polls
 * once a frame. OnUpdateAnswer and the form callback answer by setting CanRequestAds and clearing
 * isChecking, which the poll watches. Each stage is also logged through FirebaseManager when one
 * exists.
 */
#include "monetization/ump.h"

#include <cctype>
#include <optional>

#include "monetization/firebase_manager.h"
#include "monetization/build_settings.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/services.h"


namespace sneakout {

namespace svc = platform::services;

namespace {

std::vector<std::string> UmpSplitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::string id;
  // The added comma flushes the last id. "a1, b2;c3" gives a1, b2 and c3; the space after the
  // comma ends an empty id, which is skipped.
  for (char c : text + ",") {
    if (c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c))) {
      if (!id.empty()) ids.push_back(std::move(id));
      // A moved-from string has an unspecified value, so it is cleared before the next id is
      // collected.
      id.clear();
    } else {
      id += c;
    }
  }
  return ids;
}

svc::ConsentSdk& UmpSdk() { return svc::Of(platform::Current()).consent(); }

std::string UmpUpper(std::string text) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Puts the game's time scale back when the consent routine ends without handing over to a check
// that is still running, however it ends: finished, refused, or stopped with its owner. (Outside the
// unnamed namespace: it lives in the routine's frame, which has linkage.)
struct UmpTimeScaleGuard {
  bool armed = true;
  ~UmpTimeScaleGuard() {
    if (armed && platform::HasCurrent()) platform::Current().time().timeScale = 1;
  }
};

UMP::UMP() : debugGeography(SNEAKOUT_CONSENT_DEBUG_GEOGRAPHY), testDeviceIds(UmpSplitIds(SNEAKOUT_CONSENT_TEST_DEVICE_IDS)) {}

void UMP::Awake() {
  MonoSingletonGlobal<UMP>::Awake();
  if (IsSingletonOwner()) analytics_ = FirebaseManager::Existing();
}

void UMP::Start() {
  if (!IsSingletonOwner()) return;
  // The manager may not have existed yet at Awake, so it is looked up again here and once more
  // when a check starts. While there is none, LogUMP drops the event.
  if (!analytics_) analytics_ = FirebaseManager::Existing();
  CanRequestAds = UmpSdk().canRequestAds();
}

std::string UMP::StatusUpper() const { return UmpUpper(svc::ConsentStatusName(UmpSdk().consentStatus())); }

void UMP::LogUMP(const std::string& event) const {
  if (FirebaseManager* firebase = analytics_.Get()) firebase->LogUMP(event);
}

void UMP::ResetConsentInformation() {
  LogUMP("ump_reset");
  UmpSdk().Reset();
}

platform::Routine UMP::DOGatherConsent(platform::Routine _ContinuteLoadAd) {
  platform::Current().time().timeScale = 0;
  // Lives in the routine's frame, so each co_return below, or the routine being destroyed while it
  // waits, puts the time scale back to 1.
  UmpTimeScaleGuard restore;
  if (Instance() != this) {
    platform::log::Error(logPrefix + "no consent component: the consent flow cannot run");
    co_return;
  }
  if (isChecking) {
    // The running check finishes the flow and resumes the game.
    restore.armed = false;
    platform::log::Error(logPrefix + StatusUpper() + " CHECKING");
    co_return;
  }
  isChecking = true;
  if (!analytics_) analytics_ = FirebaseManager::Existing();
  // Must come before the update request and the poll, which would otherwise start from the consent
  // state of an earlier run.
  ResetConsentInformation();
  LogUMP("ump_check");
  ContinuteLoadAd = std::move(_ContinuteLoadAd);

  svc::ConsentRequestParameters parameters;
  if (debugGeography != "Disabled" && !debugGeography.empty()) {
    svc::ConsentDebugSettings debug;
    // "NotEEA" selects NotEEA; other text that gets past the test above selects EEA. "Disabled" or
    // an empty string leaves the debug settings out altogether.
    debug.geography = debugGeography == "NotEEA" ? svc::DebugGeography::NotEEA : svc::DebugGeography::EEA;
    debug.testDeviceHashedIds = testDeviceIds;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings = debug;
  }
  platform::log::Info(logPrefix + StatusUpper() + " --> UPDATE");
  platform::Handle<UMP> self(this);
  UmpSdk().Update(parameters, [self](std::optional<svc::FormError> error) {
    if (UMP* ump = self.Get()) ump->OnUpdateAnswer(error.has_value(), error ? error->message : std::string());
  });

  for (;;) {
    const svc::ConsentStatus status = UmpSdk().consentStatus();
    // Two ways out: a callback cleared isChecking, on success or error, or the SDK already reports
    // a final status. The second can come before the form callback has run.
    if (!isChecking || status == svc::ConsentStatus::NotRequired || status == svc::ConsentStatus::Obtained) {
      LogUMP(std::string("ump_status_") + svc::ConsentStatusName(status));
      // Says that the flow has ended, not that ads are allowed: a failed update gets here too.
      // CanRequestAds holds the permission.
      IsUMPReady = true;
      ConsentSummary();
      // The routine is moved out, so it is started once; an empty one is skipped.
      if (ContinuteLoadAd.Valid()) platform::StartRoutine(this, std::move(ContinuteLoadAd));
      co_return;
    }
    co_await platform::NextFrame();
  }
}

// May run on the SDK's thread: it logs and sets the flags the routine polls, nothing else.
void UMP::OnUpdateAnswer(bool failed, const std::string& message) {
  const std::string status = svc::ConsentStatusName(UmpSdk().consentStatus());
  if (failed) {
    platform::log::Error(logPrefix + UmpUpper(status) + " --> " + message);
    LogUMP("ump_update_error_" + status);
    isChecking = false;
    return;
  }
  if (UmpSdk().canRequestAds()) {
    // Written before isChecking is cleared, because clearing that flag lets the poll finish and
    // start the ad loading.
    CanRequestAds = true;
    platform::log::Info(logPrefix + "Update " + UmpUpper(status) + " -- Consent has already been gathered or not required");
    LogUMP("ump_update_success_" + status);
    isChecking = false;
    return;
  }
  platform::log::Info(logPrefix + UmpUpper(status) + " --> LOAD AND SHOW ConsentForm If Required");
  LogUMP("ump_loadshow");
  platform::Handle<UMP> self(this);
  UmpSdk().LoadAndShowConsentFormIfRequired([self](std::optional<svc::FormError> error) {
    UMP* ump = self.Get();
    if (!ump) return;
    const std::string now = UmpUpper(svc::ConsentStatusName(UmpSdk().consentStatus()));
    if (error) {
      platform::log::Error(ump->logPrefix + now + " --> " + error->message);
      ump->LogUMP("ump_loadshow_error");
    } else {
      platform::log::Info(ump->logPrefix + now + " --> LOAD AND SHOW SUCCESS");
      ump->LogUMP("ump_loadshow_success");
    }
    // Read again after an error as well, since the SDK may allow ads even when the form failed.
    ump->CanRequestAds = UmpSdk().canRequestAds();
    ump->isChecking = false;
  });
}

void UMP::ConsentSummary() {
  // Resumes time before the ad routine starts; the guard would do so only afterwards, when the
  // consent routine's frame ends.
  platform::Current().time().timeScale = 1;
  svc::ConsentSdk& sdk = UmpSdk();
  platform::log::Info(logPrefix + "---- Consent summary ----");
  platform::log::Info(logPrefix + "Consent form available: " + (sdk.isConsentFormAvailable() ? "True" : "False"));
  platform::log::Info(logPrefix + "Consent status: " + svc::ConsentStatusName(sdk.consentStatus()));
  platform::log::Info(logPrefix + "Can request ads: " + (sdk.canRequestAds() ? "True" : "False"));
}

void UMP::ShowPrivacyOptionsForm() {
  LogUMP("ump_option_show");
  platform::Handle<UMP> self(this);
  UmpSdk().ShowPrivacyOptionsForm([self](std::optional<svc::FormError> error) {
    UMP* ump = self.Get();
    if (!ump) return;
    if (error) {
      platform::log::Error(ump->logPrefix + "privacy options --> " + error->message);
      ump->LogUMP("ump_option_show_error");
    } else {
      ump->LogUMP("ump_option_show_success");
    }
    // The user may have changed the choice in the form, so the permission is read again whatever
    // the outcome. The game is not paused for this form.
    ump->CanRequestAds = UmpSdk().canRequestAds();
  });
}

void ATTHelper::Awake() {
  if (checkOnAwake) platform::StartRoutine(this, Check());
}

platform::Routine ATTHelper::Check() { co_await platform::WaitSeconds(0.1f); }

}  // namespace sneakout
