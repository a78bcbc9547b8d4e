/*
 * Plays one track at a time on a single source, finding clips in a map that Awake builds from the
 * `musics` table. The loudness is the product of the player's factor and the level asked for the
 * track; PlaySound sets it at once, VolumeChange fades to it. Awake has to run before PlaySound,
 * which otherwise finds no clip.
 */
#include "audio/music_manager.h"

#include <string>

#include "persistence/runtime_storage_data.h"
#include "platform/log.h"

namespace sneakout {

void MusicManager::Awake() {
  MonoSingletonGlobal<MusicManager>::Awake();
  // An instance that does not own the singleton builds no map.
  if (!IsSingletonOwner()) return;
  musicDics.clear();
  for (const MusicTable& entry : musics) {
    if (musicDics.contains(entry.music)) {
      platform::log::Warning("[MusicManager] a second clip for " +
                             std::string(platform::EnumToString(entry.music)) + " is ignored");
      continue;
    }
    musicDics.emplace(entry.music, entry.clip);
  }
}

void MusicManager::Start() {
  // Applied before the first PlaySound, which already multiplies by this factor.
  if (const auto& record = RuntimeStorageData::Sound) {
    _musicVoluime = record->volumeMusic;
    if (platform::AudioSource* source = audioSource.Get()) source->mute = !record->isMusic;
  }
  if (!musics.empty()) PlaySound(Music::Login, _musicBaseVolume);
}

MusicManager::Clip MusicManager::ConverToClip(Music id) const {
  auto it = musicDics.find(id);
  return it == musicDics.end() ? nullptr : it->second;
}

void MusicManager::PlaySound(Music id, float volume) {
  platform::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->Pause();
  // A fade still running would go on writing the old track's level over the new one.
  volume_tween_.Kill();
  track_volume_ = volume;
  source->clip = ConverToClip(id);
  source->loop = true;
  source->volume = _musicVoluime * volume;
  source->SetTime(0);
  if (source->clip)
    source->Play();
  else
    source->Stop();  // a table without the track plays silence
}

void MusicManager::PauseSound() {
  if (platform::AudioSource* source = audioSource.Get()) source->Pause();
}

void MusicManager::UnPauseSound() {
  if (platform::AudioSource* source = audioSource.Get()) source->UnPause();
}

void MusicManager::Turn(bool isEnble) {
  if (const auto& record = RuntimeStorageData::Sound) record->isMusic = isEnble;
  if (platform::AudioSource* source = audioSource.Get()) source->mute = !isEnble;
}

void MusicManager::VolumeChange(float toVolume) {
  // Stored before the source is checked, so a later PlaySound uses it even if there is nothing to
  // fade now.
  _musicVoluime = toVolume;
  if (const auto& record = RuntimeStorageData::Sound) record->volumeMusic = toVolume;
  volume_tween_.Kill();
  platform::Handle<platform::AudioSource> a = audioSource;
  if (!a) return;
  // The slider scales the level the track was asked at, as PlaySound does: fading to the bare
  // slider value would make the music three times louder than the game ever plays it.
  const float target = toVolume * track_volume_;
  // Both lambdas hold a handle and test it at each step, since the source may be destroyed during
  // the fade. With toVolume 0.5 and a track level of 0.3, the fade ends at 0.15.
  volume_tween_ = platform::tween::To(
      this, [a, target] { return a ? a->volume : target; },
      [a](float v) {
        if (a) a->volume = v;
      },
      target, 3.0f);
}

}  // namespace sneakout
