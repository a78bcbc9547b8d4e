/*
 * Switches the house's top-level canvases as the game state changes. While enabled it listens on
 * the event bus, turns a state into a canvas name and lets ShowCanvas compare that with the
 * objects' names.
 */
#include "ui/screen_system.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "platform/engine.h"
#include "ui/game_ui_canvas.h"
#include "ui/home_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/just_looks_ui_canvas.h"
#include "ui/popup_ui_canvas.h"

namespace sneakout {

void ScreenSystem::Awake() {
  // The newest system wins; `instance_` is pointed at it straight after.
  if (ScreenSystem* older = instance_.Get(); older && older != this) platform::Current().Destroy(older);
  instance_ = this;
}

void ScreenSystem::OnEnable() {
  InGameEvent::OnGameState.Add(this, &ScreenSystem::OnGameState);
}

void ScreenSystem::OnDisable() {
  InGameEvent::OnGameState.Remove(this, &ScreenSystem::OnGameState);
}

void ScreenSystem::OnDestroy() {
  // An older system may be destroyed after the newer one took its place, and must not clear the
  // newer one's entry.
  if (instance_.Get() == this) instance_.Reset();
}

void ScreenSystem::OnGameState(GameState state) {
  switch (state) {
    case GameState::InGame:
      ShowCanvas("GameUICanvas");
      break;
    case GameState::JustLooks:
      ShowCanvas("JustLooksUICanvas");
      break;
    case GameState::Home:
      ShowCanvas("HomeUICanvas");
      break;
    default:
      break;
  }
}

ItemUICanvas* ScreenSystem::ItemBar() {
  ScreenSystem* screens = Instance();
  return screens ? screens->_ItemUICanvas.Get() : nullptr;
}

void ScreenSystem::ShowCanvas(const std::string& id) {
  for (const auto& handle : _Canvas) {
    platform::GameObject* canvas = handle.Get();
    if (!canvas) continue;
    if (canvas->name() == id)
      StaticVariable::Show(canvas);
    else
      StaticVariable::Hide(canvas);
  }
}

}  // namespace sneakout
