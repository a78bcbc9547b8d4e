#pragma once
// The one place that talks to the ad network: starts it once the consent flow has settled, tells the
// loading screen the game can go on, keeps one rewarded advert loaded and offers it for skips and
// rescues. The reward callback runs on the main thread, and only when the reward is earned.

#include <functional>
#include <memory>
#include <string>

#include "core/mono_singleton.h"
#include "platform/routine.h"
#include "platform/services/services.h"

namespace sneakout {

class AdManager : public MonoSingletonGlobal<AdManager> {
 public:
  enum class AdState { Loading = 0, Ready = 1, NotAvailable = 2 };
  enum class AdShowState { None = 0, Pending = 1 };

  bool IsInitalized = false;
  bool IsNativeAd = false;
  float SCALE_TIME = 0;
  float AfterAdReload = 10;
  float timerReload = 0;
  bool IsPreloadReward = true;
  AdState RewardAdState = AdState::NotAvailable;
  int _rewardReloadCount = 0;
  std::string _adUnitRewardId;  // a build setting: SNEAKOUT_AD_UNIT_REWARD_ID

  template <class F>
  static void Reflect(F& f) {
    f.Field("AfterAdReload", &AdManager::AfterAdReload);
    f.Field("IsPreloadReward", &AdManager::IsPreloadReward);
  }

  AdManager();
  void Start() override;
  void Update() override;

  void ShowRewardedAd(std::function<void()> callback);
  void ShowInterstitialAdWithSpaceTime(std::function<void()> callback);
  void ShowInterstitialOutSpaceTime(std::function<void()> callback);
  void LoadRewardedAd();
  bool HasRewardedAd() const { return _rewardedAd != nullptr; }

 private:
  platform::Routine LoadingRoutine(bool waitForConsent);
  void OnInitialized(const std::vector<platform::services::AdapterStatus>& adapters);
  void OnRewardedLoaded(std::shared_ptr<platform::services::RewardedAd> ad,
                        const std::optional<platform::services::AdError>& error);

  std::shared_ptr<platform::services::RewardedAd> _rewardedAd;
};

}  // namespace sneakout
