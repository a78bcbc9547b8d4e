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

struct KeyAction {
  Key key;
  void (*act)();
};

// The gamepad's A and B arrive as these keys (the window host's bindings table). The HUD's other
// buttons (pause, map, hint, the way, the powers, the gas spray) press themselves on their own keys
// (ui/hud_button.h). C is here rather than on the crouch button so that it works while the HUD is
// hidden, as the crouch button's message does.
constexpr KeyAction kKeyActions[] = {
    {Key::E, TapCentre},      // the interaction: a tap at the crosshair
    {Key::C, CrouchOrStand},  // the crouch and stand buttons
};

}  // namespace

void KeyControls::Update() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->_GameState == GameManager::GameState::Home) return;
  // Digits typed into the computer's password, the Esc that closes a popup: not play's keys.
  if (RunServices::Get().PopupHoldsKeys()) return;
  for (const KeyAction& k : kKeyActions)
    if (platform::input::GetKeyDown(k.key)) k.act();
}

}  // namespace sneakout
