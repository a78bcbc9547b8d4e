#include "player/key_controls.h"

#include <string>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "player/player_handle.h"
#include "player/raycast_system.h"

namespace sneakout {
namespace {

using platform::Key;

// A finger's tap on whatever lies at the centre of the view (the crosshair).
void TapCentre() {
  if (RaycastSystem* rays = RaycastSystem::Existing()) rays->TapAt(RaycastSystem::ScreenCentre());
}

// The HUD shows the crouch button to a standing boy and the stand button to a crouching one.
void CrouchOrStand() {
  const PlayerHandle* player = platform::Current().FindObjectOfType<PlayerHandle>();
  if (!player) return;
  InGameEvent::OnSceneButtonMethod(player->bodyState == PlayerHandle::BodyState::Erect ? "Stoop" : "Erect");
}

void Pause() {
  NoOwnerYet("[KeyControls]", "GameUICanvas.OnPauseButton");
}
void Map() {
  NoOwnerYet("[KeyControls]", "GameUICanvas.OnMapButton");
}
void Hint() {
  NoOwnerYet("[KeyControls]", "GameUICanvas.OnHintButton");
}

struct KeyAction {
  Key key;
  void (*act)();
};

// The gamepad's A, B, Start, Back and Y arrive as these keys (the window host's bindings table).
constexpr KeyAction kKeyActions[] = {
    {Key::E, TapCentre},        // the interaction: a tap at the crosshair
    {Key::C, CrouchOrStand},    // the crouch and stand buttons
    {Key::Escape, Pause},       // the pause button
    {Key::M, Map},              // the map button
    {Key::H, Hint},             // the hint button
};

}  // namespace

void KeyControls::Update() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->_GameState == GameManager::GameState::Home) return;
  for (const KeyAction& k : kKeyActions)
    if (platform::input::GetKeyDown(k.key)) k.act();
}

}  // namespace sneakout
