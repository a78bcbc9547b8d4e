#include "player/key_controls.h"

#include <string>

#include "core/access_options.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "core/run_services.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "player/player_handle.h"
#include "player/raycast_system.h"

namespace sneakout {
namespace {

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

// Hold to crouch: down while the key is held, up when it is let go (the HUD's buttons still toggle).
void HoldCrouch(bool held) {
  const PlayerHandle* player = platform::Current().FindObjectOfType<PlayerHandle>();
  if (!player) return;
  const auto wanted = held ? PlayerHandle::BodyState::Stoop : PlayerHandle::BodyState::Erect;
  if (player->bodyState != wanted) InGameEvent::OnSceneButtonMethod(held ? "Stoop" : "Erect");
}

}  // namespace

void KeyControls::Update() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->_GameState == GameManager::GameState::Home) return;
  // Digits typed into the computer's password, the Esc that closes a popup: not play's keys.
  if (RunServices::Get().PopupHoldsKeys()) return;
  // The gamepad's A and B, and the keys, are the player's bindings (core/key_bindings.h). The HUD's
  // other buttons press themselves on theirs (ui/hud_button.h). The crouch is here rather than on the
  // crouch button so that it works while the HUD is hidden, as the crouch button's message does.
  if (KeyBindings::Down("Interact")) TapCentre();
  if (AccessOptions::HoldCrouch()) {
    if (KeyBindings::Down("Crouch")) HoldCrouch(true);
    if (KeyBindings::Up("Crouch") && !KeyBindings::Held("Crouch")) HoldCrouch(false);
  } else if (KeyBindings::Down("Crouch")) {
    CrouchOrStand();
  }
}

}  // namespace sneakout
