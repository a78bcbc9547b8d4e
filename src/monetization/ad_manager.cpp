/*
 * Starts the ad network and then keeps a rewarded advert in stock through a small state machine.
 * Start runs a routine that waits for consent, initializes the network and asks for the first
 * advert; Update later looks at the state at a fixed interval and loads again when none is
 * available. Load results and advert events arrive as callbacks that change this state, and they
 * reach the manager through a handle since it may be gone by then. Callers' continuations are put
 * on the main task queue.
 */
#include "monetization/ad_manager.h"

#include "core/run_services.h"
#include "monetization/appflyer_manager.h"
#include "monetization/ump.h"
#include "monetization/build_settings.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "world/story_manager.h"


namespace sneakout {

namespace svc = platform::services;

namespace {
svc::AdNetwork& AdNetworkHere() { return svc::Of(platform::Current()).ads(); }

// The callback runs when the queue is worked off, not inside this call, so callers must not expect
// its effect on return. An empty callback is accepted and does nothing.
void AdQueueOnMain(std::function<void()> callback) {
  platform::Current().tasks().Enqueue([callback = std::move(callback)] {
    if (callback) callback();
  });
}
}  // namespace

AdManager::AdManager() : _adUnitRewardId(SNEAKOUT_AD_UNIT_REWARD_ID) {}

void AdManager::Start() {
  // A duplicate of this global singleton must not initialize the network a second time.
  if (!IsSingletonOwner()) return;
  if (UMP* ump = UMP::Existing()) {
    platform::StartRoutine(this, ump->DOGatherConsent(LoadingRoutine(true)));
    return;
  }
  // Without the consent component the flow cannot run; adverts are then asked for with whatever
  // consent the network holds, as after a failed update, rather than leaving the loading screen up.
  platform::log::Error("[AdManager] no consent component (UMP) in the scene; the ad network starts without the consent flow");
  platform::StartRoutine(this, LoadingRoutine(false));
}

platform::Routine AdManager::LoadingRoutine(bool waitForConsent) {
  // The component is looked up again each frame, so the wait also ends if it disappears, instead
  // of reading a destroyed object.
  if (waitForConsent)
    for (const UMP* ump = UMP::Existing(); ump && !ump->IsUMPReady; ump = UMP::Existing()) co_await platform::NextFrame();
  svc::AdNetwork& network = AdNetworkHere();
  // Both settings are made before Initialize, so they already hold for its first events.
  network.SetiOSAppPauseOnBackground(true);
  network.SetRaiseAdEventsOnMainThread(true);
  platform::Handle<AdManager> self(this);
  network.Initialize([self](std::vector<svc::AdapterStatus> adapters) {
    if (AdManager* manager = self.Get()) manager->OnInitialized(adapters);
  });
  while (!IsInitalized) co_await platform::NextFrame();
  // Asked for only after initialization has reported back; later loads come from Update.
  LoadRewardedAd();
}

void AdManager::OnInitialized(const std::vector<svc::AdapterStatus>& adapters) {
  platform::log::Info("[" + SingletonTypeName(typeid(AdManager)) + "] Admob Initialized");
  // This flag releases the waiting routine and lets the reload timer in Update start.
  IsInitalized = true;
  // The opening story waits for this; a scene without it (the house started on its own) has none.
  if (StoryManager* story = platform::Current().FindObjectOfType<StoryManager>())
    story->CompleteLoading();
  else
    platform::log::Debug("[AdManager] no opening story in this scene");
  // An adapter that is not ready is only logged; it does not hold back the game or the first load.
  for (const svc::AdapterStatus& adapter : adapters)
    platform::log::Info("Adapter: " + adapter.name + (adapter.ready ? " is initialized." : " not ready."));
}

void AdManager::Update() {
  const platform::TimeState& time = platform::Current().time();
  SCALE_TIME = time.timeScale;
  if (!IsInitalized) return;
  // The timer runs on whatever the state is, so with an interval of 10 a load that fails 3 s into
  // it is retried about 7 s later.
  timerReload += time.deltaTime;
  if (timerReload < AfterAdReload) return;
  timerReload = 0;
  if (IsPreloadReward && RewardAdState == AdState::NotAvailable) LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
  // One request at a time: a second call while one is pending would end with two adverts for a
  // single slot.
  if (RewardAdState == AdState::Loading) return;
  RewardAdState = AdState::Loading;
  // The old advert is released explicitly before the request, so none is held while the new one
  // loads.
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  platform::log::Info("[AdManager] Loading Rewarded Ad...");
  platform::Handle<AdManager> self(this);
  AdNetworkHere().LoadRewardedAd(_adUnitRewardId, svc::AdRequest{},
                           [self](std::shared_ptr<svc::RewardedAd> ad, std::optional<svc::AdError> error) {
                             if (AdManager* manager = self.Get()) manager->OnRewardedLoaded(std::move(ad), error);
                           });
}

void AdManager::OnRewardedLoaded(std::shared_ptr<svc::RewardedAd> ad, const std::optional<svc::AdError>& error) {
  // Either sign of failure is enough. NotAvailable is what lets Update try again at its next
  // interval, and the counter holds the failures since the last success.
  if (!ad || error) {
    RewardAdState = AdState::NotAvailable;
    ++_rewardReloadCount;
    platform::log::Warning("[AdManager] Rewarded Ad load failed: " +
                           (error ? error->message : std::string("no advert was returned")));
    return;
  }
  platform::Handle<AdManager> self(this);
  // Attribution is looked up when the payment is reported, so it need not exist at load time;
  // without it the revenue is not logged.
  ad->OnAdPaid = [](svc::AdValue value) {
    if (AppflyerManager* attribution = AppflyerManager::Existing()) attribution->logAdRevenue(value);
  };
  ad->OnAdImpressionRecorded = [] { platform::log::Info("[AdManager] Rewarded Ad impression."); };
  ad->OnAdClicked = [] { platform::log::Info("[AdManager] Rewarded Ad clicked."); };
  ad->OnAdFullScreenContentOpened = [] { platform::log::Info("[AdManager] Rewarded Ad opened."); };
  ad->OnAdFullScreenContentClosed = [self] {
    platform::log::Info("[AdManager] Rewarded Ad closed.");
    // If a replacement is already loading, its state must stand: NotAvailable here would let
    // Update start another load beside it.
    if (AdManager* manager = self.Get(); manager && manager->RewardAdState != AdState::Loading)
      manager->RewardAdState = AdState::NotAvailable;
  };
  ad->OnAdFullScreenContentFailed = [self](svc::AdError failure) {
    platform::log::Warning("[AdManager] Rewarded Ad failed: " + failure.message);
    // Same rule as on closing: a failed showing frees the slot unless a new load is under way.
    if (AdManager* manager = self.Get(); manager && manager->RewardAdState != AdState::Loading)
      manager->RewardAdState = AdState::NotAvailable;
  };
  // Stored and marked ready only after the handlers are attached, so no advert can be shown
  // without them.
  _rewardedAd = std::move(ad);
  RewardAdState = AdState::Ready;
  _rewardReloadCount = 0;
}

void AdManager::ShowRewardedAd(std::function<void()> callback) {
  // A loaded advert may no longer be showable, so the network is asked as well. The callback is
  // then dropped, and the caller gets no word of it.
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
    platform::log::Debug("[AdManager] no rewarded advert ready; the reward is withheld");
    return;
  }
  // The time scale is left as it is: the network pauses the app while its advert is up.
  _rewardedAd->Show([callback = std::move(callback)](svc::Reward) { AdQueueOnMain(callback); });
}

// No advert is shown here: the continuation is just queued, so the caller's flow goes on.
void AdManager::ShowInterstitialAdWithSpaceTime(std::function<void()> callback) { AdQueueOnMain(std::move(callback)); }

// Behaves like the call above; the two differ in name only.
void AdManager::ShowInterstitialOutSpaceTime(std::function<void()> callback) { AdQueueOnMain(std::move(callback)); }

}  // namespace sneakout
