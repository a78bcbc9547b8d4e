/*
 * Ties the names used in scene files to the player's component types, by adding a name and type
 * pair to the registry the caller passes in.
 */
#include "player/player_registration.h"

#include "platform/registry.h"
#include "player/camera_look.h"
#include "player/camera_shake_on_move.h"
#include "player/center_raycast.h"
#include "player/fixed_touch_field.h"
#include "player/hold_button.h"
#include "player/joystick.h"
#include "player/joystick_path_follower.h"
#include "player/key_controls.h"
#include "player/player_handle.h"
#include "player/player_sound_handle.h"
#include "player/raycast_system.h"

namespace sneakout {

void RegisterPlayerTypes(platform::Registry& r) {
  // The string is independent of the class name: renaming a class needs no change to it, but
  // scenes that use a string must change with it.
  r.Add<PlayerHandle>("PlayerHandle");
  r.Add<PlayerSoundHandle>("PlayerSoundHandle");
  r.Add<CameraShakeOnMove>("CameraShakeOnMove");
  r.Add<CameraLook>("CameraLook");
  r.Add<Joystick>("Joystick");
  r.Add<FixedTouchField>("FixedTouchField");
  r.Add<JoystickPathFollower>("JoystickPathFollower");
  r.Add<HoldButton>("HoldButton");
  r.Add<KeyControls>("KeyControls");
  r.Add<RaycastSystem>("RaycastSystem");
  r.Add<CenterRaycast>("CenterRaycast");
}

}  // namespace sneakout
