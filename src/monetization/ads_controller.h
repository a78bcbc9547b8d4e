/*
 * Declares two scene components that each keep their current native overlay in a shared_ptr. Their
 * Reflect methods expose the ad unit ids and the button under fixed field names, while the overlay
 * and its state stay private.
 */
#pragma once
// A stand-alone controller for one full-screen native overlay, its operations bound to controls of
// the scene; and the overlay kit's demonstration component.

#include <memory>
#include <string>

#include "monetization/native_overlay.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace sneakout {

class AdsController : public platform::Component {
 public:
  // Only NotAvailable lets ReloadNativeFullScreen start a load, and only Ready lets
  // ShowNativeFullScreen show.
  enum class StateAds { NotAvailable = 0, Loading = 1, Ready = 2, Showing = 3 };

  std::string AdNativeUnitId = "ca-app-pub-3940256099942544/2247696110";

  template <class F>
  static void Reflect(F& f) {
    f.Field("AdNativeUnitId", &AdsController::AdNativeUnitId);
  }

  void ReloadNativeFullScreen();
  void ShowNativeFullScreen();
  void OnClosed();
  StateAds state() const { return _nativeFullScreenState; }

 private:
  std::shared_ptr<Lumo::Monetize::Ads::NativeOverlay> _nativeOverlayFullScreen;
  StateAds _nativeFullScreenState = StateAds::NotAvailable;
};

class Example : public platform::Component {
 public:
  platform::Handle<platform::Button> callAndroidActivityButton;
  std::string nativeUnitId = "ca-app-pub-3940256099942544/2247696110";

  template <class F>
  static void Reflect(F& f) {
    f.Field("callAndroidActivityButton", &Example::callAndroidActivityButton);
    f.Field("nativeUnitId", &Example::nativeUnitId);
  }

  void Start() override;
  void LoadAd();
  void ShowNative();
  // The pointer is borrowed: it is null before a load succeeds and dangles once a later load
  // replaces the overlay or a retry resets it, so callers should not store it.
  Lumo::Monetize::Ads::NativeOverlay* overlay() const { return nativeOverlay.get(); }

 private:
  void OnConsentUpdated();
  platform::Routine RetryLoad();
  std::shared_ptr<Lumo::Monetize::Ads::NativeOverlay> nativeOverlay;
};

}  // namespace sneakout
