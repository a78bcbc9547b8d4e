/*
 * Loads, shows and tears down full-screen native overlays from two components. AdsController goes
 * by its state: a reload sets Loading, the answer sets Ready or NotAvailable, and a close drops
 * the overlay so that the next reload can run. Example chains its steps through callbacks: consent
 * update, consent form, ads initialization, LoadAd, with a button click showing what was loaded.
 * Callbacks that touch a component reach it through a Handle and test it first, since the answer
 * can outlive the component.
 */
#include "monetization/ads_controller.h"

#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/services.h"

namespace sneakout {

namespace ads = Lumo::Monetize::Ads;
namespace svc = platform::services;

void AdsController::ReloadNativeFullScreen() {
  // A call while a load is running or an overlay is ready returns here, so it neither starts a
  // second load nor replaces the ready overlay.
  if (_nativeFullScreenState != StateAds::NotAvailable) return;
  _nativeFullScreenState = StateAds::Loading;
  platform::Handle<AdsController> self(this);
  ads::NativeOverlay::Load(AdNativeUnitId, 30, [self](std::shared_ptr<ads::NativeOverlay> overlay, const ads::LoadAdError* error) {
    AdsController* controller = self.Get();
    if (!controller) return;
    if (!overlay || error) {
      controller->_nativeFullScreenState = StateAds::NotAvailable;
      return;
    }
    // A refresh of the same client brings a fresh wrapper: the newest one is kept.
    controller->_nativeOverlayFullScreen = overlay;
    controller->_nativeFullScreenState = StateAds::Ready;
    // Each wrapper has its own event lists, so the close handler must be added to every new one.
    overlay->OnClosed.Add([self] {
      if (AdsController* c = self.Get()) c->OnClosed();
    });
  });
}

void AdsController::ShowNativeFullScreen() {
  if (_nativeFullScreenState == StateAds::Ready && _nativeOverlayFullScreen) _nativeOverlayFullScreen->Show();
}

void AdsController::OnClosed() {
  // Destroy goes out through the wrapper, so it has to come before the reset. The reset may free
  // the wrapper whose OnClosed is being raised; the raise walks a handler list it holds itself.
  if (_nativeOverlayFullScreen) _nativeOverlayFullScreen->Destroy();
  _nativeOverlayFullScreen.reset();
  _nativeFullScreenState = StateAds::NotAvailable;
}

void Example::Start() {
  if (platform::Button* button = callAndroidActivityButton.Get()) {
    platform::Handle<Example> self(this);
    button->onClick.AddListener([self] {
      if (Example* e = self.Get()) e->ShowNative();
    });
    platform::log::Info("Button listener assigned.");
  } else {
    platform::log::Warning("Call Android Activity Button is not assigned in the Inspector.");
  }
  svc::ServiceHub& hub = svc::Of(platform::Current());
  hub.ads().SetRaiseAdEventsOnMainThread(true);
  hub.consent().Reset();
  svc::ConsentRequestParameters parameters;
  svc::ConsentDebugSettings debug;
  debug.geography = svc::DebugGeography::EEA;
  debug.testDeviceHashedIds = {platform::Current().deviceId()};
  parameters.debugSettings = debug;
  platform::Handle<Example> self(this);
  hub.consent().Update(parameters, [self](std::optional<svc::FormError> error) {
    // The consent SDK answers where it likes; the rest happens on the main thread.
    platform::Current().tasks().Enqueue([self, error] {
      Example* example = self.Get();
      if (!example) return;
      if (error) {
        platform::log::Error("[Example] consent update failed: " + error->message);
        return;
      }
      example->OnConsentUpdated();
    });
  });
}

void Example::OnConsentUpdated() {
  platform::Handle<Example> self(this);
  svc::Of(platform::Current()).consent().LoadAndShowConsentFormIfRequired([self](std::optional<svc::FormError> error) {
    platform::Current().tasks().Enqueue([self, error] {
      Example* example = self.Get();
      if (!example) return;
      if (error) {
        platform::log::Error("[Example] consent form failed: " + error->message);
        return;
      }
      platform::log::Info("Consent form loaded");
      svc::ServiceHub& hub = svc::Of(platform::Current());
      // Without permission the chain ends here: ads are not initialized and LoadAd is not called.
      if (!hub.consent().canRequestAds()) return;
      platform::log::Info("Ads Provider Initialized.");
      hub.ads().Initialize([self](std::vector<svc::AdapterStatus>) {
        if (Example* e = self.Get()) e->LoadAd();
      });
    });
  });
}

void Example::LoadAd() {
  platform::Handle<Example> self(this);
  ads::NativeOverlay::Load(nativeUnitId, 30, [self](std::shared_ptr<ads::NativeOverlay> overlay, const ads::LoadAdError*) {
    Example* example = self.Get();
    if (!example) return;
    if (overlay) {
      example->nativeOverlay = std::move(overlay);
      platform::log::Info("NativeOverlay loaded successfully.");
      return;
    }
    // A failed load is tried again after a second, and again after each further failure, for as
    // long as the component exists.
    platform::StartRoutine(example, example->RetryLoad());
  });
}

platform::Routine Example::RetryLoad() {
  co_await platform::WaitRealSeconds(1);
  platform::Handle<Example> self(this);
  platform::Current().tasks().Enqueue([self] {
    Example* example = self.Get();
    if (!example) return;
    // The old overlay is destroyed and released before the new load, so ShowNative finds nothing
    // to show until that load succeeds.
    if (example->nativeOverlay) example->nativeOverlay->Destroy();
    example->nativeOverlay.reset();
    example->LoadAd();
  });
}

void Example::ShowNative() {
  // A click that comes before the first successful load, or during a retry, does nothing.
  if (!nativeOverlay) return;
  nativeOverlay->OnClosed.Add([] { platform::log::Info("NativeOverlay closed."); });
  nativeOverlay->OnClicked.Add([] { platform::log::Info("NativeOverlay clicked."); });
  nativeOverlay->OnImpression.Add([] { platform::log::Info("NativeOverlay impression."); });
  nativeOverlay->Show();
}

}  // namespace sneakout
