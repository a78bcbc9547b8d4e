/*
 * Stands in for a rewarded-advert network on the local machine, with outcomes chosen by the
 * network's settings. A load makes an ad object or an error and answers later through the owner's
 * thread queue. Showing that ad posts its events to the same queue, and a positive show time also
 * puts up a countdown panel whose clock grants the reward and whose button closes it. Callbacks
 * all leave through one function, which decides whether they run on the main thread or in place.
 */
#include <cmath>

#include "host/services/local_services.h"
#include "host/services/service_panel.h"
#include "platform/log.h"

namespace platform::local_services {
namespace {

// The panel's clock: counts down in real time (the game's time scale is the game's), then offers the
// reward; the close control ends the advert whenever it is pressed, reward or not.
class AdvertCountdown : public Component {
 public:
  float left = 0;
  Text* body = nullptr;
  std::function<void()> onRewarded;
  void Update() override {
    // Once the count has reached zero, later frames stop here, so the reward step runs on a single
    // frame.
    if (left <= 0) return;
    left -= Current().time().unscaledDeltaTime;
    if (left > 0) {
      // Rounded up, so 2.3 s left reads "3 s" and the text never shows 0 while time remains.
      if (body) body->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
      return;
    }
    if (body) body->text = "Reward earned. Close the advert to go back.";
    // The callback is emptied before it is called, so it cannot run twice, and the reference it
    // holds to the ad is released afterwards.
    if (auto reward = std::exchange(onRewarded, {})) reward();
  }
};

// Must be owned by a shared_ptr, as LoadRewardedAd makes it, because Show and RaiseFailed call
// shared_from_this. Holds the network by reference, so the network has to outlive it.
class LocalRewardedAd final : public services::RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
 public:
  explicit LocalRewardedAd(LocalAdNetwork& network) : network_(network) {}

  // An ad shows once, except with adverts off, where shown_ is neither checked nor set and the
  // same ad can grant again.
  bool CanShowAd() const override { return !destroyed_ && (network_.settings.off || !shown_); }
  void Destroy() override {
    destroyed_ = true;
    if (GameObject* panel = panel_.Get()) Current().Destroy(panel);
  }

  void Show(std::function<void(services::Reward)> onUserEarnedReward) override {
    LocalServices& owner = network_.owner();
    const services::Reward reward{"Reward", 1};
    // Each posted task captures this, keeping the ad alive until its events are out even if the
    // caller drops it after Show.
    auto self = shared_from_this();
    if (!CanShowAd()) {
      owner.thread().Post(owner.Due(1), [self] {
        self->RaiseFailed({1, "The advert was already shown or destroyed"});
      });
      return;
    }
    ++network_.showsStarted;
    if (network_.settings.off) {
      // Nothing to watch: granted as if it had been, without revenue.
      owner.thread().Post(owner.Due(1), [self, reward, onUserEarnedReward] {
        self->network_.Raise([onUserEarnedReward, reward] { if (onUserEarnedReward) onUserEarnedReward(reward); });
        self->network_.Raise([self] { if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed(); });
      });
      return;
    }
    // Set before the failShow check, so a failed show uses up the ad too.
    shown_ = true;
    if (network_.settings.failShow) {
      owner.thread().Post(owner.Due(1), [self] { self->RaiseFailed({0, "Internal error: the advert could not be shown"}); });
      return;
    }
    const services::AdValue paid = network_.settings.paid;
    owner.thread().Post(owner.Due(1), [self, paid] {
      LocalAdNetwork& n = self->network_;
      n.Raise([self] { if (self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened(); });
      n.Raise([self] { if (self->OnAdImpressionRecorded) self->OnAdImpressionRecorded(); });
      n.Raise([self, paid] { if (self->OnAdPaid) self->OnAdPaid(paid); });
    });
    // Goes through the queue again because the countdown calls it from a frame update; the reward
    // thus takes the same route as the other events.
    const auto grant = [self, reward, onUserEarnedReward] {
      self->network_.owner().thread().Post(self->network_.owner().Due(1), [self, reward, onUserEarnedReward] {
        self->network_.Raise([onUserEarnedReward, reward] { if (onUserEarnedReward) onUserEarnedReward(reward); });
      });
    };
    const auto close = [self] {
      self->network_.owner().thread().Post(self->network_.owner().Due(1), [self] {
        self->network_.Raise([self] { if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed(); });
      });
    };
    const float seconds = network_.settings.showSeconds;
    if (seconds <= 0) {
      // Headless: watched to the end at once.
      grant();
      close();
      return;
    }
    Panel panel = MakePanel(owner.engine(), "Advert (local stand-in)", "Advert",
                            "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s",
                            {{"Close", "Close", nullptr}});
    auto* clock = panel.root->AddComponent<AdvertCountdown>();
    clock->left = seconds;
    clock->body = panel.body;
    clock->onRewarded = grant;
    panel_ = panel.root;
    // A handle, not a pointer: Destroy may already have removed the panel.
    Handle<GameObject> root = panel.root;
    panel.buttons[0]->onClick.AddListener([root, close] {
      if (GameObject* object = root.Get()) Current().Destroy(object);
      close();
    });
  }

 private:
  void RaiseFailed(services::AdError error) {
    auto self = shared_from_this();
    network_.Raise([self, error] { if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed(error); });
  }

  LocalAdNetwork& network_;
  bool shown_ = false;
  bool destroyed_ = false;
  Handle<GameObject> panel_;
};

}  // namespace

// With on_main_ set the event is queued for the main thread; otherwise it runs before Raise
// returns, on the calling thread.
void LocalAdNetwork::Raise(std::function<void()> event) {
  if (on_main_)
    owner_.PostToMain(std::move(event));
  else
    event();
}

void LocalAdNetwork::Initialize(InitializationAnswer answer) {
  std::vector<services::AdapterStatus> adapters = settings.adapters;
  owner_.thread().Post(owner_.Due(settings.initializeFrames), [this, answer = std::move(answer), adapters] {
    Raise([answer, adapters] { if (answer) answer(adapters); });
  });
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId, const services::AdRequest&, LoadAnswer answer) {
  ++loadsRequested;
  bool fill = settings.fill || settings.off;
  // With failNextLoads at 2, the next two loads fail and the third follows fill again. While
  // adverts are off the counter is left untouched.
  if (settings.failNextLoads > 0 && !settings.off) {
    --settings.failNextLoads;
    fill = false;
  }
  // The outcome is fixed here, at the request; changing the settings before the answer arrives
  // does not alter it.
  std::shared_ptr<services::RewardedAd> ad = fill ? std::make_shared<LocalRewardedAd>(*this) : nullptr;
  const std::string unit = adUnitId;
  owner_.thread().Post(owner_.Due(settings.loadFrames), [this, answer = std::move(answer), ad, unit] {
    std::optional<services::AdError> error;
    if (!ad) error = services::AdError{3, "No fill for ad unit " + unit};
    Raise([answer, ad, error] { if (answer) answer(ad, error); });
  });
}

}  // namespace platform::local_services
