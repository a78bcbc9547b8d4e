#pragma once
// One emitter of located sounds: an object with an audio source that the sound manager moves to
// where a sound happens, plays once, and takes back when the clip is over.

#include <functional>
#include <memory>

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sneakout {

class Audio3D : public platform::Component {
 public:
  platform::Handle<platform::AudioSource> sound;  // its own source, found on first use
  std::function<void()> c_Action;                 // run when the clip is over
  float timer = 0;                                // the clip's length, in seconds

  // Moves here, plays `clip` once at `volumeMultiply`, and after the clip's length (game time) runs
  // `action` and disables its source.
  void SpawnAudio3D(std::shared_ptr<platform::AudioClip> clip, platform::Vec3 worldPosition,
                    float volumeMultiply, std::function<void()> action);

 private:
  platform::Routine FinishAfter(float seconds);
};

}  // namespace sneakout
