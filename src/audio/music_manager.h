#pragma once
// The one looping music track, by id, on its own source. One per process, so music carries on
// across scene loads. On its first frame it takes the music switch and volume of the sound record
// (when loaded) and starts the home screen's track.

#include <map>
#include <memory>
#include <vector>

#include "audio/sound_id.h"
#include "core/mono_singleton.h"
#include "platform/audio.h"
#include "platform/tween.h"

namespace sneakout {

struct MusicTable {
  ::sneakout::Music music = ::sneakout::Music::Login;
  std::shared_ptr<platform::AudioClip> clip;

  template <class F>
  static void Reflect(F& f) {
    f.Field("music", &MusicTable::music);
    f.Field("clip", &MusicTable::clip);
  }
};

class MusicManager : public MonoSingletonGlobal<MusicManager> {
 public:
  using Clip = std::shared_ptr<platform::AudioClip>;

  std::vector<MusicTable> musics;
  platform::Handle<platform::AudioSource> audioSource;
  std::map<::sneakout::Music, Clip> musicDics;  // built on creation
  float _musicVoluime = 1;                      // the player's music volume factor
  float _musicBaseVolume = 0.3f;                // the level the game plays its tracks at

  template <class F>
  static void Reflect(F& f) {
    f.Field("musics", &MusicManager::musics);
    f.Field("audioSource", &MusicManager::audioSource);
  }

  void Awake() override;
  void Start() override;

  // Loops the id's clip from the start at _musicVoluime x volume; silence when the table lacks it.
  // The game passes _musicBaseVolume, and 0.5 for the chase (Flutter).
  void PlaySound(::sneakout::Music id, float volume);
  Clip ConverToClip(::sneakout::Music id) const;
  void PauseSound();
  void UnPauseSound();
  // Mutes when false.
  void Turn(bool isEnble);
  // _musicVoluime = toVolume, and the source fades to it over 3 s.
  void VolumeChange(float toVolume);

 private:
  float track_volume_ = 0.3f;  // the level asked for the track now playing, before _musicVoluime
  platform::Tween volume_tween_;
};

}  // namespace sneakout
