#pragma once
// Local stand-ins for the outside services (platform/services/services.h): an ad network whose
// rewarded adverts are a full-screen panel with a countdown, a consent SDK with its form, analytics
// written to analytics.jsonl, remote configuration read from JSON files, attribution written to
// attribution.jsonl. Nothing leaves the machine. Each answers from the service thread, a few frames
// after the call, and can be told to fail: their settings are plain fields that tests change.
//
// The files are rewritten whole through WriteTextFile at the end of a frame that added to them, so a
// kill never leaves half a line behind.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/services/service_thread.h"
#include "platform/engine.h"
#include "platform/services/services.h"

namespace platform::local_services {

struct AdsSettings {
  int initializeFrames = 2;  // frames until the network reports its adapters
  std::vector<services::AdapterStatus> adapters = {
      {"GADMobileAds", true, "Local stand-in"},
      {"GADMediationAdapterLocalHouse", false, "Not started: no mediation network on this machine"}};
  int loadFrames = 6;    // frames until a load answers
  bool fill = true;      // false: every load answers "no fill"
  int failNextLoads = 0; // this many loads fail first, then fill resumes
  bool failShow = false; // a shown advert reports that it could not be shown
  // How long the panel counts down before the reward; 0 finishes at once (headless).
  float showSeconds = 0;
  services::AdValue paid{2500, "USD", 1};
  // The player switched adverts off: adverts load at once, every show grants the reward at once and
  // nothing is drawn, so skips work as if the advert had been watched.
  bool off = false;
};

struct ConsentSettings {
  int updateFrames = 2;    // frames until an update answers
  bool updateError = false;
  // Where the stand-in thinks the user is when the request carries no debug geography.
  bool inEEA = false;
  // Headless: how the form is answered when nobody presses it; -1 waits for a press.
  int autoAnswerFrames = -1;
  bool autoAgree = true;
  bool formError = false;
  bool off = false;  // adverts are off: nothing needs consent
};

class LocalServices;

class LocalAdNetwork final : public services::AdNetwork {
 public:
  explicit LocalAdNetwork(LocalServices& owner) : owner_(owner) {}
  void SetRaiseAdEventsOnMainThread(bool onMain) override { on_main_ = onMain; }
  void Initialize(InitializationAnswer answer) override;
  void LoadRewardedAd(const std::string& adUnitId, const services::AdRequest& request, LoadAnswer answer) override;

  AdsSettings settings;
  std::atomic<int> loadsRequested{0};
  std::atomic<int> showsStarted{0};
  bool raisesOnMain() const { return on_main_; }

  // Raises `event` where the events go: the main thread's queue, or here on the service thread.
  void Raise(std::function<void()> event);
  LocalServices& owner() { return owner_; }

 private:
  LocalServices& owner_;
  std::atomic<bool> on_main_{false};
};

class LocalConsent final : public services::ConsentSdk {
 public:
  explicit LocalConsent(LocalServices& owner);
  services::ConsentStatus consentStatus() const override { return status_; }
  bool canRequestAds() const override;
  bool isConsentFormAvailable() const override { return form_available_; }
  void Update(const services::ConsentRequestParameters& parameters, Answer answer) override;
  void LoadAndShowConsentFormIfRequired(Answer answer) override;
  void ShowPrivacyOptionsForm(Answer answer) override;
  void Reset() override;

  ConsentSettings settings;
  // The open form's answer (main thread): what the form's buttons call; false without a form.
  bool AnswerForm(bool agree);
  bool formShowing() const { return form_answer_ != nullptr; }
  std::atomic<int> formsShown{0};

 private:
  void OpenForm(Answer answer);
  LocalServices& owner_;
  std::atomic<services::ConsentStatus> status_{services::ConsentStatus::Unknown};
  std::atomic<bool> form_available_{false};
  Answer form_answer_;
  Handle<GameObject> form_;
  uint64_t form_opened_frame_ = 0;
  friend class LocalServices;
};

// Lines of a JSON-lines file in the data folder, written whole at frame end when changed.
class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string name) : name_(std::move(name)) {}
  void Append(Engine& engine, const std::string& line);
  void Flush(Engine& engine);
  std::vector<std::string> Lines() const;

 private:
  std::string name_;
  mutable std::mutex mutex_;
  std::optional<std::string> text_;  // the file as it will be; read on the first append
  bool dirty_ = false;
  bool failing_ = false;  // the last write failed: said once, not at every frame it is tried again
};

class LocalAnalytics final : public services::Analytics {
 public:
  explicit LocalAnalytics(LocalServices& owner) : owner_(owner) {}
  void CheckAndFixDependencies(std::function<void(services::DependencyStatus)> answer) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
  void LogEvent(const std::string& name, const std::vector<services::EventParameter>& parameters) override;

  services::DependencyStatus dependencies = services::DependencyStatus::Available;
  int answerFrames = 2;
  JsonLinesFile file{"analytics.jsonl"};

 private:
  LocalServices& owner_;
  std::atomic<bool> enabled_{false};
};

class LocalRemoteConfig final : public services::RemoteConfig {
 public:
  explicit LocalRemoteConfig(LocalServices& owner) : owner_(owner) {}
  void Fetch(double cacheExpirationSeconds, std::function<void(bool)> answer) override;
  void Activate() override;
  std::optional<bool> GetBool(const std::string& key) const override;

  bool failFetch = false;
  int answerFrames = 2;

 private:
  LocalServices& owner_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, bool>> fetched_, active_;
};

class LocalAttribution final : public services::Attribution {
 public:
  explicit LocalAttribution(LocalServices& owner) : owner_(owner) {}
  void StartAdRevenue() override { started_ = true; }
  void SetDebug(bool debug) override { debug_ = debug; }
  void LogAdRevenue(const services::AdRevenue& revenue) override;

  JsonLinesFile file{"attribution.jsonl"};

 private:
  LocalServices& owner_;
  std::atomic<bool> started_{false}, debug_{false};
};

// The native overlay plug-in's class com.vessa.plinth.HostNativeOverlay, answering from the service
// thread as the real plug-in answers from its own.
struct OverlaySettings {
  int loadFrames = 6;
  int failNextLoads = 0;  // this many loads report onLoadFailed first
  int eventFrames = 1;    // frames between the events of a show
};

class LocalOverlayPlugin;

class LocalJavaBridge final : public services::JavaBridge {
 public:
  explicit LocalJavaBridge(LocalServices& owner) : owner_(owner) {}
  ~LocalJavaBridge() override;
  std::shared_ptr<services::JavaObject> NewObject(const std::string& className,
                                                  std::shared_ptr<services::JavaProxy> proxy) override;

  OverlaySettings overlay;
  std::atomic<int> overlayLoads{0};
  // The last overlay object made, for tests that press its advert.
  std::shared_ptr<LocalOverlayPlugin> lastOverlay() const;
  LocalServices& owner() { return owner_; }

 private:
  LocalServices& owner_;
  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<LocalOverlayPlugin>> made_;
};

class LocalOverlayPlugin final : public services::JavaObject, public std::enable_shared_from_this<LocalOverlayPlugin> {
 public:
  LocalOverlayPlugin(LocalJavaBridge& bridge, std::shared_ptr<services::JavaProxy> proxy)
      : bridge_(bridge), proxy_(std::move(proxy)) {}
  void Call(const std::string& method, const std::vector<services::JavaValue>& args) override;
  std::string ToString() const override { return "com.vessa.plinth.HostNativeOverlay"; }
  // The player taps the advert, or its close control (what the panel's buttons do).
  void Click();
  void Close();
  // Lets go of the callback object, as the plug-in does when destroyed.
  void Release();
  bool showing() const { return showing_; }

 private:
  // On the service thread, `frames` from now.
  void Callback(int frames, std::string method, std::vector<services::JavaValue> args = {});
  void Refresh(uint64_t generation, int64_t refresh);
  LocalJavaBridge& bridge_;
  mutable std::mutex mutex_;
  std::shared_ptr<services::JavaProxy> proxy_;
  std::atomic<bool> showing_{false};
  std::atomic<uint64_t> generation_{0};
  Handle<GameObject> panel_;
};

struct Options {
  bool window = false;  // the adverts count down in a panel; headless they finish at once
  bool adsOff = false;
  std::filesystem::path assetDir;  // the shipped remote configuration: <assets>/config/remote_config.json
};

// The stand-ins of one engine; made by InstallLocalServices.
class LocalServices : public EngineSystem {
 public:
  explicit LocalServices(Engine& engine);
  ~LocalServices() override;

  void BeginFrame() override;
  void EndFrame() override;

  Engine& engine() { return engine_; }
  ServiceThread& thread() { return thread_; }
  // The frame at which an answer asked for now with a delay of `frames` arrives (at least the next).
  uint64_t Due(int frames) const;
  // From any thread: `event` runs on the main thread as the next frame begins, before the game's
  // updates, as an SDK's main-thread dispatcher runs it.
  void PostToMain(std::function<void()> event);

  LocalAdNetwork ads;
  LocalConsent consent;
  LocalAnalytics analytics;
  LocalRemoteConfig remoteConfig;
  LocalAttribution attribution;
  LocalJavaBridge java;
  Options options;

 private:
  Engine& engine_;
  std::mutex main_mutex_;
  std::vector<std::function<void()>> main_events_;
  ServiceThread thread_;
};

// Makes the stand-ins, plugs them into the engine's service hub and applies `options`; the settings
// store's "ads_off" (1) switches adverts off as --no-ads does.
LocalServices& InstallLocalServices(Engine& engine, const Options& options);

// "2027-01-01T00:00:00Z" for the engine's wall clock.
std::string TimeStamp(const WallTime& now);

}  // namespace platform::local_services
