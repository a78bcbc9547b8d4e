/*
 * Carries overlay commands to the Java plug-in and its callbacks back to game code.
 * NativeOverlay::Load creates a client, hooks up its load events and sends "loadAd"; the plug-in
 * answers through Callback, which queues the matching client event for the main thread. A success
 * wraps the client in a NativeOverlay, which passes on impressions, clicks and closes. The client
 * and its wrappers have separate lifetimes, so a shared cell tells late handlers whether their
 * wrapper still exists.
 */
#include "monetization/native_overlay.h"

#include <exception>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/services.h"

namespace Lumo::Monetize::Ads {

namespace svc = platform::services;

namespace {

// The host's main-thread await: `step` runs at the task queue's next pass. A handler that throws is
// reported in the log and goes no further.
void OverlayOnMainThread(std::function<void()> step) {
  // With no engine running there is no queue to post to, so the step is dropped.
  if (!platform::HasCurrent()) return;
  platform::Current().tasks().Enqueue([step = std::move(step)] {
    try {
      step();
    } catch (const std::exception& e) {
      platform::log::Error(std::string("[NativeOverlay] a handler failed: ") + e.what());
    }
  });
}

}  // namespace

// The Java interface com.vessa.plinth.HostNativeOverlayCallback, by method name.
class AndroidNativeOverlay::Callback final : public svc::JavaProxy {
 public:
  // The plug-in keeps its callback object, and through it the client, until it lets go of it.
  explicit Callback(std::shared_ptr<AndroidNativeOverlay> client) : client_(std::move(client)) {}
  // On the plug-in's thread.
  void Invoke(const std::string& method, const std::vector<svc::JavaValue>& args) override {
    // Only a first argument that holds a Java object is kept. In other cases the error stays null,
    // and LoadAdError prints it as "null".
    std::shared_ptr<svc::JavaObject> error;
    if (!args.empty())
      if (const auto* object = std::get_if<std::shared_ptr<svc::JavaObject>>(&args[0])) error = *object;
    // The captured client keeps itself alive until the queued step has run.
    OverlayOnMainThread([self = client_, method, error] {
      if (method == "onLoadSucceed")
        self->OnLoadSucceed.Raise();
      else if (method == "onLoadFailed")
        self->OnLoadFailed.Raise(LoadAdError(error));
      else if (method == "onClosed")
        self->OnClosed.Raise();
      else if (method == "onClicked")
        self->OnClicked.Raise();
      else if (method == "onImpression")
        self->OnImpression.Raise();
      else
        platform::log::Warning("[NativeOverlay] unknown callback " + method);
    });
  }

 private:
  std::shared_ptr<AndroidNativeOverlay> client_;
};

std::shared_ptr<AndroidNativeOverlay> AndroidNativeOverlay::Create() {
  // The constructor is private, so make_shared cannot reach it. The client must be in a shared_ptr
  // before the next statement, because Callback takes shared ownership of it.
  std::shared_ptr<AndroidNativeOverlay> client(new AndroidNativeOverlay());
  client->nativeOverlayAd =
      svc::Of(platform::Current()).java().NewObject(kClassName, std::make_shared<Callback>(client));
  return client;
}

void AndroidNativeOverlay::Call(const std::string& method, const std::vector<svc::JavaValue>& args) {
  // Without a Java object the command is logged and skipped, so a skipped load raises neither load
  // event.
  if (!nativeOverlayAd) {
    platform::log::Warning(std::string("[NativeOverlay] no ") + kClassName + " object: " + method + " skipped");
    return;
  }
  nativeOverlayAd->Call(method, args);
}

void AndroidNativeOverlay::Load(const std::string& adUnitId, int64_t refresh) {
  // The orientation as it is now: the plug-in lays the advert out for it.
  Call("loadAd", {adUnitId, svc::Of(platform::Current()).device().orientation, refresh});
}

void AndroidNativeOverlay::Show() { Call("show", {}); }

void AndroidNativeOverlay::Destroy() { Call("destroy", {}); }

void NativeOverlay::Load(const std::string& adUnitId, int64_t refresh, LoadCallback callback) {
  std::shared_ptr<AndroidNativeOverlay> client = AndroidNativeOverlay::Create();
  // The handler below is stored in the client's own event, so a strong pointer there would make
  // the client own itself.
  std::weak_ptr<AndroidNativeOverlay> weak = client;
  // The client keeps these: the plug-in's later refreshes report again.
  client->OnLoadSucceed.Add([weak, callback] {
    if (auto c = weak.lock(); c && callback) callback(std::make_shared<NativeOverlay>(c), nullptr);
  });
  client->OnLoadFailed.Add([callback](const LoadAdError& error) {
    // The pointer is good only during the call, because the error is a temporary of the step that
    // raises the event. Copy what is needed later.
    if (callback) callback(nullptr, &error);
  });
  // Sent after the handlers are in place, so that no answer finds the events empty.
  client->Load(adUnitId, refresh);
}

NativeOverlay::NativeOverlay(std::shared_ptr<INativeOverlay> client)
    : _client(std::move(client)), self_(std::make_shared<std::atomic<NativeOverlay*>>(this)) {
  if (!_client) return;
  // Handlers capture this shared cell and not the wrapper. They queue a second step, so a
  // wrapper's event comes after the client's own, and the wrapper may be destroyed in between; the
  // cell then reads null and the event is skipped.
  auto self = self_;
  impression_ = _client->AddOnImpression([self] {
    OverlayOnMainThread([self] { if (NativeOverlay* o = self->load()) o->OnImpression.Raise(); });
  });
  clicked_ = _client->AddOnClicked([self] {
    OverlayOnMainThread([self] { if (NativeOverlay* o = self->load()) o->OnClicked.Raise(); });
  });
  closed_ = _client->AddOnClosed([self] {
    OverlayOnMainThread([self] { if (NativeOverlay* o = self->load()) o->OnClosed.Raise(); });
  });
}

NativeOverlay::~NativeOverlay() {
  // Cleared before the handlers are removed, because removal does not reach steps already queued
  // or a raise that is walking an older list.
  self_->store(nullptr);
  if (!_client) return;
  _client->RemoveOnImpression(impression_);
  _client->RemoveOnClicked(clicked_);
  _client->RemoveOnClosed(closed_);
}

void NativeOverlay::Show() {
  if (_client) _client->Show();
}

void NativeOverlay::Destroy() {
  if (_client) _client->Destroy();
}

}  // namespace Lumo::Monetize::Ads
