#pragma once
// The consent flow, run before any advert is asked for: refresh the consent information, show the
// form when the consent SDK says one is required, then hand over to the ad manager's loading routine.
// The game stands still (time scale 0) while it runs.

#include <atomic>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/routine.h"

namespace sneakout {

class FirebaseManager;

class UMP : public MonoSingletonGlobal<UMP> {
 public:
  bool IsUMPReady = false;
  // Written by the SDK's answers, which may come on another thread; read by the routine each frame.
  std::atomic<bool> CanRequestAds{false};
  std::atomic<bool> isChecking{false};
  std::string logPrefix = "UMP ";
  // Build settings by default (SNEAKOUT_CONSENT_DEBUG_GEOGRAPHY, SNEAKOUT_CONSENT_TEST_DEVICE_IDS):
  // "Disabled", "EEA" or "NotEEA", and the hashed ids of the test devices.
  std::string debugGeography;
  std::vector<std::string> testDeviceIds;

  template <class F>
  static void Reflect(F& f) {
    f.Field("logPrefix", &UMP::logPrefix);
    f.Field("debugGeography", &UMP::debugGeography);
    f.Field("testDeviceIds", &UMP::testDeviceIds);
  }

  UMP();
  void Awake() override;
  void Start() override;

  // The consent routine; `_ContinuteLoadAd` starts once the flow is done.
  platform::Routine DOGatherConsent(platform::Routine _ContinuteLoadAd);
  void ResetConsentInformation();
  // The privacy options form, for a settings control.
  void ShowPrivacyOptionsForm();

 private:
  std::string StatusUpper() const;
  void LogUMP(const std::string& event) const;
  void OnUpdateAnswer(bool failed, const std::string& message);
  void ConsentSummary();

  platform::Routine ContinuteLoadAd;
  platform::Handle<FirebaseManager> analytics_;  // taken on the main thread; answers log through it
};

// The tracking-permission check: nothing to ask on this platform, it only waits.
class ATTHelper : public platform::Component {
 public:
  bool checkOnAwake = false;
  template <class F>
  static void Reflect(F& f) {
    f.Field("checkOnAwake", &ATTHelper::checkOnAwake);
  }
  void Awake() override;

 private:
  platform::Routine Check();
};

}  // namespace sneakout
