/*
 * Enters the audio components in the registry, each under a text name equal to its class name.
 */
#include "audio/audio_registration.h"

#include "audio/audio_3d.h"
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterAudioGameTypes(platform::Registry& r) {
  r.Add<SoundManager>("SoundManager");
  r.Add<MusicManager>("MusicManager");
  r.Add<Audio3D>("Audio3D");
}

}  // namespace sneakout
