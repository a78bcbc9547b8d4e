#pragma once
// What the close-up puzzles share: leaving the view as its exit button does, their sounds, and the
// placement in front of the camera while they are viewed.

#include "audio/sound_id.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout::puzzle_view {

// Whether the object's saved record says it was taken (or taken and used): a reward taken before a
// restart is in the bag, and showing it again would give it twice.
bool WasClaimed(const platform::GameObject& object);
// The close-up interface's exit, as its exit button does it (ui/just_looks_ui_canvas.h, above this
// folder): "Exit" to the viewed object, then play again.
void ExitCloseUpView();
// A sound at the sound manager's own source; nothing without one.
void Play(Sound id, float volume);
// A sound at `where`.
void PlayAt(Sound id, const platform::Transform* where, float volume);
// The centre anchor moved `distance` along its forward direction and raised `height`: where a
// viewed puzzle stands. False without an anchor.
bool InFront(float distance, float height, platform::Vec3& position);
// The anchor's rotation with `offset` added to its Euler angles.
bool AnchorTurned(const platform::Vec3& offset, platform::Quat& rotation);
// Looking along the anchor's reversed forward direction: the puzzle's face to the camera.
bool FacingCamera(platform::Quat& rotation);

}  // namespace sneakout::puzzle_view
