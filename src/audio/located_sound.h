#pragma once
// How a located sound fades with its distance to the listener: full volume up to kNearDistance, then
// straight down to silence at kFarDistance. A door slammed in the next room is clearly heard, one at
// the far end of the house only faintly; the pan follows the sound's side. This is the one place the
// curve is set; the platform applies it every frame as the listener moves.

#include "platform/audio.h"

namespace sneakout {

struct LocatedSound {
  static constexpr float kNearDistance = 2.0f;
  static constexpr float kFarDistance = 24.0f;

  // Gain of a located sound at `distance` units from the listener, 0..1.
  static float Gain(float distance);
  // Sets a source up to be heard by position with the curve above.
  static void Configure(platform::AudioSource& source);
};

}  // namespace sneakout
