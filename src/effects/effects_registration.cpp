/*
 * Adds the effect component types to the registry it is given, each under a string that repeats
 * its class name. The string is a separate literal, so renaming a class leaves the registered name
 * as it was.
 */
#include "effects/effects_registration.h"

#include "effects/animator_bool_shows.h"
#include "effects/balloon_movement.h"
#include "effects/billboard_plane.h"
#include "effects/fire_effect.h"
#include "effects/fireball.h"
#include "effects/light_flicker.h"
#include "effects/move_forward.h"
#include "effects/spawn_fireballs.h"
#include "effects/turn_fire_on_and_off.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterEffectTypes(platform::Registry& r) {
  r.Add<FireEffect>("FireEffect");
  r.Add<BillboardPlane>("BillboardPlane");
  r.Add<Fireball>("Fireball");
  r.Add<SpawnFireballs>("SpawnFireballs");
  r.Add<TurnFireOnAndOff>("TurnFireOnAndOff");
  r.Add<AnimatorBoolShows>("AnimatorBoolShows");
  r.Add<LightFlicker>("LightFlicker");
  r.Add<BalloonMovement>("BalloonMovement");
  r.Add<MoveForward>("MoveForward");
}

}  // namespace sneakout
