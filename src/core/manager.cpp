#include "core/manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string SecondsText(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", s);
  return buffer;
}

}  // namespace

void Manager::Awake() {
  platform::GameEngine& engine = platform::Current();
  engine.display().vSyncCount = 1;
  engine.display().targetFrameRate = 60;
  CheckGraphics();
  MonoSingletonGlobal<Manager>::Awake();
  // A duplicate (a scene holding a manager loaded while the first lives) is gone by now. It must not
  // read the files again: that would throw away what the live records gained since the start.
  if (!IsSingletonOwner()) return;
  if (LoadingCanvas* canvas = loadingCanvas.Get()) engine.DontDestroyOnLoad(canvas->gameObject());
  RunServices::Get().LoadAllData();
  CountDay();
}

void Manager::Start() {
  platform::Current().display().targetFrameRate = 60;
}

void Manager::CheckGraphics() {
  const auto& display = platform::Current().display();
  if (display.graphicsInterface.empty()) {
    platform::log::Debug("[Manager] the host reports no graphics interface; graphics check skipped");
    return;
  }
  const std::string device = LowerCase(display.graphicsVendor + " " + display.graphicsDevice);
  if (LowerCase(display.graphicsInterface).starts_with("vulkan") && device.find("powervr") != std::string::npos)
    platform::Current().display().antiAliasing = 0;
  platform::log::Info("API: " + display.graphicsInterface + ", GPU: " + display.graphicsVendor + " " +
                      display.graphicsDevice);
}

int Manager::DayOfMonth(int64_t local_seconds) {
  return StaticTimerHelper::ToLocalDateTime(local_seconds).day;
}

void Manager::CountDay() {
  auto player = RunServices::Get().Player();
  if (!player) return;
  // The day of the month alone: the 5th of another month counts as the same day.
  const int today = DayOfMonth(platform::Current().WallClockNow().LocalSeconds());
  if (player->LastDayLogin != today) {
    player->LastDayLogin = today;
    ++player->NumberOfDay;
  }
}

void Manager::OnApplicationPause(bool paused) {
  platform::log::Info(std::string("Application Pause ") + (paused ? "True" : "False"));
  RunServices::Get().SaveAllData();
  ++NumberOfPause;
}

void Manager::OnApplicationQuit() {
  RunServices::Get().SaveAllData();
  MonoSingletonGlobal<Manager>::OnApplicationQuit();
}

void Manager::LoadScene(::sneakout::Scene name) {
  platform::GameEngine& engine = platform::Current();
  const int index = static_cast<int>(name);
  // A scene this build does not have (or whose file is refused) must not leave the loading screen up
  // for good: the current scene plays on, and Scene keeps naming it.
  if (index >= engine.sceneCount()) {
    FailedLoad(name, "it is not in this build");
    return;
  }
  const int from = engine.activeSceneIndex();
  const ::sneakout::Scene before = Scene;
  Scene = name;
  engine.LoadScene(index);
  if (from != index) platform::StartRoutine(this, CheckLoaded(name, before));
}

platform::Routine Manager::CheckLoaded(::sneakout::Scene name, ::sneakout::Scene before) {
  // The load happens at the end of the asking frame.
  co_await platform::NextFrame();
  if (platform::Current().activeSceneIndex() == static_cast<int>(name)) co_return;
  Scene = before;
  FailedLoad(name, "its file was refused");
}

void Manager::FailedLoad(::sneakout::Scene name, const std::string& why) {
  platform::log::Error("[Manager] cannot load the scene " + std::string(platform::EnumToString(name)) + ": " + why +
                       "; staying in " + std::string(platform::EnumToString(Scene)));
  IsLoading = false;
  IsIngame = true;
  if (LoadingCanvas* canvas = loadingCanvas.Get()) canvas->Hide();
}

void Manager::LoadAfter(float seconds, ::sneakout::Scene scene) {
  // Measured from the start of the asking frame, which the delayed call counts whole.
  const double asked_at = platform::Current().time().time - platform::Current().time().deltaTime;
  // Each request schedules its own load: of two within a second, the later one loads last and wins.
  platform::tween::DelayedCall(seconds, [this, scene, asked_at] {
    platform::log::Info("[Manager] Loading scene " + std::string(platform::EnumToString(scene)) + ", " +
                        SecondsText(platform::Current().time().time - asked_at) + " after the request");
    LoadScene(scene);
    // Without a loading screen nothing would ever end the loading; the load itself does.
    if (!loadingCanvas) IsLoading = false;
  }).SetTarget(this);
}

void Manager::ShowLoading() {
  BeginLoading("Ingame", ::sneakout::Scene::Ingame);
}

void Manager::ShowLoading(const std::string& game_id) {
  GameId = game_id;
  BeginLoading("MiniGame " + game_id, ::sneakout::Scene::MiniGame);
}

void Manager::BeginLoading(const std::string& what, ::sneakout::Scene scene) {
  // A hide still pending from the last scene start would fall into this showing and kill its fades,
  // and the load they end would never be marked done: the next scene would wait for it for ever.
  pending_hide_.Kill();
  IsLoading = true;
  platform::log::Info("[Manager] ShowLoading " + what);
  if (LoadingCanvas* canvas = loadingCanvas.Get())
    canvas->Show();
  else
    platform::log::Error("[Manager] loadingCanvas is not assigned");
  LoadAfter(1.0f, scene);
}

void Manager::HideLoading() {
  pending_hide_ = platform::tween::DelayedCall(1.0f, [this] {
                    if (LoadingCanvas* canvas = loadingCanvas.Get()) canvas->Hide();
                  }).SetTarget(this);
}

void Manager::CaculateRCoin(int value, const std::function<void(int)>& confirm,
                            const std::function<void()>& reject) {
  auto player = RunServices::Get().Player();
  const int64_t sum = player ? static_cast<int64_t>(player->Gold) + value : -1;
  // A sum past the integer range could not be stored; it is refused like a debt.
  if (sum < 0 || sum > std::numeric_limits<int>::max()) {
    if (reject) reject();
    return;
  }
  player->Gold = static_cast<int>(sum);
  if (confirm) confirm(player->Gold);
}

bool Manager::IsEnoughRCoin(int value) const {
  auto player = RunServices::Get().Player();
  return player && player->Gold >= value;
}

}  // namespace sneakout
