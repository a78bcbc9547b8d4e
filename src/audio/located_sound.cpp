#include "audio/located_sound.h"

#include <algorithm>

namespace sneakout {

float LocatedSound::Gain(float distance) {
  if (!(distance > kNearDistance)) return 1.0f;
  if (distance >= kFarDistance) return 0.0f;
  return 1.0f - (distance - kNearDistance) / (kFarDistance - kNearDistance);
}

// The platform's linear rolloff is this very curve; handing it the two distances keeps the fade
// following the listener for the whole clip, and the pan with it.
void LocatedSound::Configure(platform::AudioSource& source) {
  source.spatialBlend = 1;
  source.rolloffMode = platform::AudioRolloffMode::Linear;
  source.minDistance = kNearDistance;
  source.maxDistance = kFarDistance;
}

}  // namespace sneakout
