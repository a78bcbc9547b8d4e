// The native overlay kit against the local plug-in, whose callbacks come from its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/support/game_fixture.h"
#include "host/services/local_services.h"
#include "monetization/ads_controller.h"
#include "monetization/native_overlay.h"
#include "platform/log.h"

using namespace sneakout;
using game_testing::GameTest;
namespace local = platform::local_services;
namespace kit = Lumo::Monetize::Ads;

namespace {

// These tests drive the overlay kit, the ads controller and the example component against the
// local plug-in that the fixture installs. Each one starts a load or a show, runs frames so that
// the plug-in's callbacks can arrive, and only then checks what was reported. The tests steer the
// plug-in and count its loads through the shared services_.
class NativeOverlayKit : public GameTest {
 protected:
  NativeOverlayKit() : services_(local::InstallLocalServices(engine(), {})) {}
  local::LocalServices& services_;
};

// What a load reported: an overlay or an error, and on which thread.
struct OverlayLoads {
  std::vector<std::shared_ptr<kit::NativeOverlay>> overlays;
  std::vector<std::string> errors;
  std::vector<std::thread::id> threads;
  // The returned callback captures this, so the OverlayLoads must stay in place and outlive every
  // report, including those of later refreshes.
  kit::NativeOverlay::LoadCallback Callback() {
    return [this](std::shared_ptr<kit::NativeOverlay> overlay, const kit::LoadAdError* error) {
      threads.push_back(std::this_thread::get_id());
      // Holding the shared pointer keeps the overlay alive after the callback returns.
      if (overlay) overlays.push_back(overlay);
      if (error) errors.push_back(error->ToString());
      EXPECT_NE(overlay == nullptr, error == nullptr) << "an overlay or an error, never both or neither";
    };
  }
};

}  // namespace

TEST_F(NativeOverlayKit, ThePluginsCallbacksFromItsThreadReachTheMainThreadInOrder) {
  OverlayLoads loads;
  kit::NativeOverlay::Load("unit", 30, loads.Callback());
  RunFrames(10);
  ASSERT_EQ(loads.overlays.size(), 1u);
  std::shared_ptr<kit::NativeOverlay> overlay = loads.overlays[0];

  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
  // The handlers hold heard and threads by reference but copy the pointer what, which stays valid
  // because it points to a string literal.
  const auto note = [&](const char* what) {
    return [&heard, &threads, what] {
      heard.push_back(what);
      threads.push_back(std::this_thread::get_id());
    };
  };
  // Subscribed before Show, so that the impression it causes is not missed.
  overlay->OnImpression.Add(note("impression"));
  overlay->OnClicked.Add(note("clicked"));
  overlay->OnClosed.Add(note("closed"));
  overlay->Show();
  std::shared_ptr<local::LocalOverlayPlugin> plugin = services_.java.lastOverlay();
  ASSERT_NE(plugin, nullptr);
  plugin->Click();
  plugin->Close();
  RunFrames(10);

  EXPECT_EQ(heard, (std::vector<std::string>{"impression", "clicked", "closed"}));
  // The comparison above has already proved three events, so this loop cannot pass by being empty.
  for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  for (const std::thread::id id : loads.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(services_.java.overlayLoads, 1);
}

TEST_F(NativeOverlayKit, AFailedLoadReportsOnceAndTheSameClientStillReportsItsNextAdvert) {
  services_.java.overlay.failNextLoads = 1;
  OverlayLoads loads;
  kit::NativeOverlay::Load("unit", 1, loads.Callback());  // the plug-in refreshes every second
  RunFrames(20);
  ASSERT_EQ(loads.errors.size(), 1u);
  EXPECT_EQ(loads.errors[0], "LoadAdError(code=3, message=No fill)");
  EXPECT_TRUE(loads.overlays.empty());
  // Long enough for the one-second refresh to come round once but not twice, so exactly one
  // overlay is expected.
  RunSeconds(1.2);
  EXPECT_EQ(loads.errors.size(), 1u);
  ASSERT_EQ(loads.overlays.size(), 1u) << "the refresh of the same client is reported";
  // A refresh does not count as a load: the failure and the later advert both belong to the single
  // Load call.
  EXPECT_EQ(services_.java.overlayLoads, 1);
}

TEST_F(NativeOverlayKit, AWrapperWithoutAClientDoesNothingAndTheControllerLoadsOnlyFromNotAvailable) {
  kit::NativeOverlay empty(nullptr);
  empty.Show();
  empty.Destroy();
  EXPECT_EQ(services_.java.overlayLoads, 0);

  platform::GameObject* object = engine().CreateObject("Ads");
  auto* controller = object->AddComponent<AdsController>();
  using S = AdsController::StateAds;
  controller->ReloadNativeFullScreen();
  // The state changes within the call, before any frame runs, which is what lets the next call be
  // ignored.
  EXPECT_EQ(controller->state(), S::Loading);
  controller->ReloadNativeFullScreen();  // while loading
  RunFrames(10);
  EXPECT_EQ(controller->state(), S::Ready);
  controller->ReloadNativeFullScreen();  // while ready
  // Three calls, one load: those made while loading and while ready never reached the plug-in.
  EXPECT_EQ(services_.java.overlayLoads, 1);

  controller->ShowNativeFullScreen();
  EXPECT_EQ(controller->state(), S::Ready) << "showing leaves it ready";
  services_.java.lastOverlay()->Close();
  RunFrames(10);
  // Only the close, once delivered by the frames, gives up the overlay, and from here a reload
  // counts as the second load.
  EXPECT_EQ(controller->state(), S::NotAvailable);
  controller->ReloadNativeFullScreen();
  EXPECT_EQ(services_.java.overlayLoads, 2);
}

TEST_F(NativeOverlayKit, TheExampleGetsConsentThenLoadsAndShowsAnOverlay) {
  platform::log::Capture log;
  // Consent answers itself after 5 frames, leaving the rest of the 60 for initialising and
  // loading.
  services_.consent.settings.autoAnswerFrames = 5;
  platform::GameObject* object = engine().CreateObject("Example");
  auto* example = object->AddComponent<Example>();
  RunFrames(60);
  // The unassigned button is only logged; the steps checked below still follow.
  EXPECT_TRUE(log.Contains("Call Android Activity Button is not assigned in the Inspector."));
  EXPECT_TRUE(log.Contains("Consent form loaded"));
  EXPECT_TRUE(log.Contains("Ads Provider Initialized."));
  EXPECT_TRUE(log.Contains("NativeOverlay loaded successfully."));
  ASSERT_NE(example->overlay(), nullptr);
  example->ShowNative();
  RunFrames(10);
  EXPECT_TRUE(log.Contains("NativeOverlay impression."));
}
