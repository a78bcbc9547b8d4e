#pragma once
// Every sound effect that no scene object owns, by id: flat one-shots on the normal source, a second
// "special" source for loops and overlaps, and located one-shots on a growing pool of emitters.
// Footsteps and voices that belong to a body play on that body's source; they only ask for the clip.
//
// One per process: it survives scene loads with its emitters. On its first frame it takes the
// switches and volume of the sound record (when the record is loaded); Turn and VolumeChange write
// them back, so the player's choice outlives the process.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "audio/audio_3d.h"
#include "audio/sound_id.h"
#include "core/mono_singleton.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace sneakout {

struct SoundTable {
  ::sneakout::Sound sound = ::sneakout::Sound::None;
  std::shared_ptr<platform::AudioClip> clip;

  template <class F>
  static void Reflect(F& f) {
    f.Field("sound", &SoundTable::sound);
    f.Field("clip", &SoundTable::clip);
  }
};

class SoundManager : public MonoSingletonGlobal<SoundManager> {
 public:
  using Clip = std::shared_ptr<platform::AudioClip>;

  platform::Handle<platform::AudioSource> audioSourceNormal;
  platform::Handle<platform::AudioSource> audioSourceSpecial;
  float _audioVolume = 1;  // scale of located sounds; target of VolumeChange
  std::vector<SoundTable> sounds;
  std::map<::sneakout::Sound, Clip> soundDics;    // built on creation; the first clip of an id wins
  std::deque<platform::Handle<Audio3D>> queue3d;  // free emitters, the longest free first
  bool isPlayingAsync = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("audioSourceNormal", &SoundManager::audioSourceNormal);
    f.Field("audioSourceSpecial", &SoundManager::audioSourceSpecial);
    f.Field("sounds", &SoundManager::sounds);
  }

  void Awake() override;
  void Start() override;

  // Null when the table has no clip for the id (or its file could not be read).
  Clip ConvertToClip(::sneakout::Sound id) const;
  float GetSoundLength(::sneakout::Sound id) const;

  // One-shots on the normal source at the source's own volume: `volume` is not applied.
  void PlayOnShot(::sneakout::Sound id, float volume);
  void PlayOnShot(const Clip& clip, float volume);
  // None is ignored.
  void PlaySound(::sneakout::Sound id, float volumeMultiply);
  // A one-shot at `worldPosition` at _audioVolume x volumeMultiply, fading with the distance to the
  // listener (located_sound.h). None is ignored.
  void PlaySoundAtLocation(::sneakout::Sound id, platform::Vec3 worldPosition, float volumeMultiply);

  // _audioVolume = toVolume, and both sources fade to it over 1 s.
  void VolumeChange(float toVolume);
  // Mutes both sources when false.
  void Turn(bool isEnable);

  // Normal source: clip cleared and stopped.
  void Stop();
  // Not active: Stop(). Otherwise the clip plays from the start, looping as asked.
  void Play(const Clip& clip, bool isActive, bool isLoop);
  void PlaySpecial(const Clip& clip, bool isActive, bool isLoop);
  void PlayOneShotSpecial(::sneakout::Sound id, float volume);
  // After `after` seconds, `numberPlay` one-shots, each waiting the clip's length.
  void PlayOnShotCustom(::sneakout::Sound id, float volume, float after, int numberPlay);
  void PlayOnShotSpecial(::sneakout::Sound id, float volume, float after, int numberPlay);
  // Normal source: clip set and played; its looping flag is left as it is.
  void PlayLoopInfinity(::sneakout::Sound id);
  // When the normal source is idle: the id's clip plays 0.2 s (real time) later.
  void PlaySoundWithPlaying(::sneakout::Sound id);
  // A one-shot unless the previous asynchronous one is still within its clip's length.
  void PlaySoundAsync(::sneakout::Sound id);
  void PlaySoundAsyncWithDelay(::sneakout::Sound id, float delay);
  // `counter` one-shots, one after the other.
  void PlaySoundWithCounter(::sneakout::Sound id, int counter);
  void PlayLoopSpecial(const Clip& clip);
  void StopSpecial();

 private:
  platform::Routine OneShotsAfter(platform::Handle<platform::AudioSource> source, Clip clip, float after,
                                  int count);
  platform::Routine ClearAsyncAfter(float seconds);
  // Makes an emitter when none is free.
  void EnsureFreeEmitter();
  void ApplyMute(platform::AudioSource* source) const;

  bool muted_ = false;  // Turn(false): located sounds are silenced with the two sources
  platform::Tween volume_tween_;
};

}  // namespace sneakout
