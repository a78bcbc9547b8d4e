#pragma once
// What the house's doors and furniture share: the checks that keep a click from counting, the sound
// at a part, and the moves of their parts. Every move first kills the part's running tweens, so a
// click during a move turns the part from wherever it is.

#include "audio/sound_id.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sneakout::furniture {

// Doors and drawers count clicks only in the ordinary game: not during a level event (the ball
// shooting). Without a game manager (a scene run alone) the game is the ordinary one.
bool IsDefaultGame();
// A close-up view is open: objects that check it ignore clicks.
bool IsJustLooks();

// The sound at the part's world position; nothing without a sound manager or for Sound::None.
void PlayAt(Sound id, const platform::Transform* where, float volume);

// Local yaw to `yaw` degrees; local pitch and roll are kept.
platform::Tween TurnYaw(platform::Transform* part, float yaw, float seconds);
// Local yaw to `yaw`, with pitch and roll taken from the part's world rotation: the cabinet's wings and
// the fridge's doors turn so.
platform::Tween TurnYawLevel(platform::Transform* part, float yaw, float seconds);
// The local angle about `axis` (0 X, 1 Y, 2 Z) to `angle`; the other two kept.
platform::Tween TurnAbout(platform::Transform* part, int axis, float angle, float seconds);
platform::Tween MoveLocal(platform::Transform* part, const platform::Vec3& to, float seconds);
// The shake of something that will not open: 0.5 s, strength 0.01, vibrato 10, randomness 90, fading.
platform::Tween ShakeRefused(platform::Transform* part);

// The local yaw read in -180..180 (the transform reads it in 0..360).
float SignedYaw(const platform::Transform* part);

}  // namespace sneakout::furniture
