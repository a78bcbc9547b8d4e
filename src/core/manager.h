#pragma once
// The application manager: the one object that lives for the whole process. It loads the storage
// files, counts the days the game was opened, keeps the process-wide counters and the difficulty
// mode, switches scenes behind the loading screen, and saves the files on every pause and at quit.

#include <functional>
#include <span>
#include <string>

#include "core/loading_canvas.h"
#include "core/mono_singleton.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace sneakout {

// The scenes; the values are their load indices.
enum class Scene { Loading = 0, Ingame = 1, MiniGame = 2 };
inline std::span<const platform::EnumEntry<Scene>> EnumTable(Scene) {
  static constexpr platform::EnumEntry<Scene> kTable[] = {
      {Scene::Loading, "Loading"}, {Scene::Ingame, "Ingame"}, {Scene::MiniGame, "MiniGame"}};
  return kTable;
}

class Manager : public MonoSingletonGlobal<Manager> {
 public:
  ::sneakout::Scene Scene = ::sneakout::Scene::Loading;  // the scene last loaded through LoadScene
  int NumberOfReplay = 0;
  int NumberOfOpen = 0;
  int NumberOfDead = 0;  // deaths since the last difficulty offer
  std::string Mode = "Hard";
  bool IsFirebase = false;
  bool IsIngame = false;
  bool IsLoading = false;  // from a loading request until the bar is full
  platform::Handle<LoadingCanvas> loadingCanvas;
  std::string GameId;
  int NumberOfPause = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("loadingCanvas", &Manager::loadingCanvas);
  }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Replaces the current scene at the end of this frame. A scene that cannot load leaves the current
  // one and Scene as they were, takes the loading screen down and says why.
  void LoadScene(::sneakout::Scene name);
  // Loading screen up; the Ingame scene is loaded 1 s later, behind it.
  void ShowLoading();
  // The same for the MiniGame scene, which plays `GameId`.
  void ShowLoading(const std::string& GameId);
  // The loading screen fades out 1 s from now.
  void HideLoading();
  LoadingCanvas* LoadingUI() const { return loadingCanvas.Get(); }

  // Adds `value` (negative to spend) to the gold when the sum stays 0 or more, then calls `confirm`
  // with the new gold; otherwise the gold stays and `reject` is called.
  void CaculateRCoin(int value, const std::function<void(int)>& confirm, const std::function<void()>& reject);
  bool IsEnoughRCoin(int value) const;

  // Day of the month (1..31) of a local wall-clock second.
  static int DayOfMonth(int64_t local_seconds);

 private:
  void CheckGraphics();
  void CountDay();
  void LoadAfter(float seconds, ::sneakout::Scene scene);
  platform::Routine CheckLoaded(::sneakout::Scene name, ::sneakout::Scene before);
  void FailedLoad(::sneakout::Scene name, const std::string& why);
  // The loading screen shown, then `scene` loaded a second later; `what` names it in the log.
  void BeginLoading(const std::string& what, ::sneakout::Scene scene);

  platform::Tween pending_hide_;  // HideLoading's delayed hide, until it has run
};

}  // namespace sneakout
