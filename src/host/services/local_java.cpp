/*
 * Imitates a Java plug-in that shows native adverts. The bridge makes overlay objects, the game
 * drives them by method name through Call, and events go back through the proxy on the service
 * thread. Each load starts a new generation, which stops the refresh chain of the load before it.
 * Release drops the proxy, so events still queued at that moment find nobody to call.
 */
#include "host/services/local_services.h"
#include "host/services/service_panel.h"
#include "platform/log.h"

namespace platform::local_services {
namespace {

// Carries the text of a load failure as a Java object: the receiver reads it through ToString, and
// method calls on it do nothing.
class LocalJavaError final : public services::JavaObject {
 public:
  explicit LocalJavaError(std::string text) : text_(std::move(text)) {}
  void Call(const std::string&, const std::vector<services::JavaValue>&) override {}
  std::string ToString() const override { return text_; }

 private:
  std::string text_;
};

}  // namespace

LocalJavaBridge::~LocalJavaBridge() {
  // The callback objects hold the game's clients; letting go of them here ends those cycles.
  std::lock_guard lock(mutex_);
  for (auto& weak : made_)
    if (auto plugin = weak.lock()) plugin->Release();
}

std::shared_ptr<services::JavaObject> LocalJavaBridge::NewObject(const std::string& className,
                                                                 std::shared_ptr<services::JavaProxy> proxy) {
  if (className != "com.vessa.plinth.HostNativeOverlay") {
    log::Warning("[Java] no class " + className + " in the local plug-in");
    return nullptr;
  }
  auto plugin = std::make_shared<LocalOverlayPlugin>(*this, std::move(proxy));
  std::lock_guard lock(mutex_);
  // The list holds weak pointers, so the bridge does not keep an overlay alive once the game and
  // the queued jobs let go of it.
  made_.push_back(plugin);
  return plugin;
}

std::shared_ptr<LocalOverlayPlugin> LocalJavaBridge::lastOverlay() const {
  std::lock_guard lock(mutex_);
  // Walks from the newest to the oldest and skips overlays that are already gone; null means none
  // is left.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it)
    if (auto plugin = it->lock()) return plugin;
  return nullptr;
}

void LocalOverlayPlugin::Callback(int frames, std::string method, std::vector<services::JavaValue> args) {
  LocalServices& owner = bridge_.owner();
  // The job holds a shared pointer to the overlay, so the object outlives the wait even if the
  // game drops it.
  auto self = shared_from_this();
  owner.thread().Post(owner.Due(frames), [self, method = std::move(method), args = std::move(args)] {
    std::shared_ptr<services::JavaProxy> proxy;
    {
      std::lock_guard lock(self->mutex_);
      // The proxy is looked up on delivery, not when the event is queued, so a destroy in between
      // silences it. It is copied out and invoked after the lock ends, because a callback that
      // calls destroy reaches Release, which takes the same mutex.
      proxy = self->proxy_;
    }
    if (proxy) proxy->Invoke(method, args);
  });
}

void LocalOverlayPlugin::Release() {
  std::lock_guard lock(mutex_);
  proxy_.reset();
  // The new number also ends a running refresh chain.
  ++generation_;
}

void LocalOverlayPlugin::Refresh(uint64_t generation, int64_t refresh) {
  // The plug-in loads a new advert every `refresh` seconds until it is destroyed or loads again.
  LocalServices& owner = bridge_.owner();
  auto self = shared_from_this();
  // Seconds become frames at 60 a second: a refresh of 30 waits 1800 frames.
  const int frames = static_cast<int>(refresh * 60);
  owner.thread().Post(owner.Due(frames), [self, generation, refresh] {
    // A newer load or a Release has changed the number, so this chain ends here without an event.
    if (self->generation_ != generation) return;
    std::shared_ptr<services::JavaProxy> proxy;
    {
      std::lock_guard lock(self->mutex_);
      proxy = self->proxy_;
    }
    if (!proxy) return;
    proxy->Invoke("onLoadSucceed", {});
    // Each refresh queues the next one. If the callback above called loadAd, the old generation
    // passed on here fails the check next time.
    self->Refresh(generation, refresh);
  });
}

void LocalOverlayPlugin::Call(const std::string& method, const std::vector<services::JavaValue>& args) {
  if (method == "loadAd") {
    ++bridge_.overlayLoads;
    const uint64_t generation = ++generation_;
    // Zero means no refresh; it stays so unless the third argument is an int64_t above zero.
    int64_t refresh = 0;
    if (args.size() >= 3)
      if (const auto* r = std::get_if<int64_t>(&args[2])) refresh = *r;
    if (bridge_.overlay.failNextLoads > 0) {
      --bridge_.overlay.failNextLoads;
      Callback(bridge_.overlay.loadFrames, "onLoadFailed",
               {std::shared_ptr<services::JavaObject>(std::make_shared<LocalJavaError>("LoadAdError(code=3, message=No fill)"))});
    } else {
      Callback(bridge_.overlay.loadFrames, "onLoadSucceed");
    }
    if (refresh > 0) {
      LocalServices& owner = bridge_.owner();
      auto self = shared_from_this();
      // The refreshes count from the first answer, a failed one too.
      owner.thread().Post(owner.Due(bridge_.overlay.loadFrames), [self, generation, refresh] { self->Refresh(generation, refresh); });
    }
  } else if (method == "show") {
    if (showing_) return;
    showing_ = true;
    // The impression is reported with or without a window; only the panel depends on one.
    Callback(bridge_.overlay.eventFrames, "onImpression");
    if (!bridge_.owner().options.window) return;  // headless: a test or bot taps it through Click/Close
    Engine& engine = bridge_.owner().engine();
    auto self = shared_from_this();
    Panel panel = MakePanel(engine, "Native overlay (local stand-in)", "Advert", "A native advert of the house's plug-in",
                            {{"Open", "Open", [self] { self->Click(); }}, {"Close", "Close", [self] { self->Close(); }}});
    panel_ = panel.root;
  } else if (method == "destroy") {
    if (GameObject* panel = panel_.Get()) bridge_.owner().engine().Destroy(panel);
    showing_ = false;
    // No onClosed is sent for a destroy, and an event already queued is lost with the proxy.
    Release();
  } else {
    log::Warning("[Java] HostNativeOverlay has no method " + method);
  }
}

void LocalOverlayPlugin::Click() {
  if (showing_) Callback(bridge_.overlay.eventFrames, "onClicked");
}

void LocalOverlayPlugin::Close() {
  if (!showing_) return;
  // Cleared first, so a second Close returns early and onClosed is sent once for each show.
  showing_ = false;
  if (GameObject* panel = panel_.Get()) bridge_.owner().engine().Destroy(panel);
  Callback(bridge_.overlay.eventFrames, "onClosed");
}

}  // namespace platform::local_services
