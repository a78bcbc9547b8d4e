#pragma once
// Which top-level canvas of the house shows: the HUD in play, the close-up controls while an object is
// held, the home screen's canvas on the home screen. The other states (pause, the end of a run) lay
// popups over whatever canvas was showing, so they leave the choice alone.

#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class GameUICanvas;
class HomeUICanvas;
class ItemUICanvas;
class JustLooksUICanvas;
class PopupUICanvas;

class ScreenSystem : public platform::Component {
 public:
  // The live screen system. A newer one replaces an older one, which is destroyed.
  static ScreenSystem* Instance() { return instance_.Get(); }

  // Each canvas is known by its object's name: "GameUICanvas", "JustLooksUICanvas", "HomeUICanvas".
  std::vector<platform::Handle<platform::GameObject>> _Canvas;
  platform::Handle<ItemUICanvas> _ItemUICanvas;
  platform::Handle<GameUICanvas> _GameUICanvas;
  platform::Handle<JustLooksUICanvas> _JustLooksUICanvas;
  platform::Handle<PopupUICanvas> _PopupUICanvas;
  platform::Handle<HomeUICanvas> _HomeUICanvas;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_Canvas", &ScreenSystem::_Canvas);
    f.Field("_ItemUICanvas", &ScreenSystem::_ItemUICanvas);
    f.Field("_GameUICanvas", &ScreenSystem::_GameUICanvas);
    f.Field("_JustLooksUICanvas", &ScreenSystem::_JustLooksUICanvas);
    f.Field("_PopupUICanvas", &ScreenSystem::_PopupUICanvas);
    f.Field("_HomeUICanvas", &ScreenSystem::_HomeUICanvas);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnGameState(GameState state);
  // Shows the canvas named `id` and hides every other one.
  void ShowCanvas(const std::string& id);
  // The item bar of the live screen system, or null.
  static ItemUICanvas* ItemBar();

 private:
  static inline platform::Handle<ScreenSystem> instance_;
};

}  // namespace sneakout
