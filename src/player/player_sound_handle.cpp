/*
 * Plays one of the boy's voice clips once at a fixed volume, reporting it to HeardSounds at the
 * source's position first; an index past the list, a missing clip or a missing source plays
 * nothing.
 */
#include "player/player_sound_handle.h"

#include "audio/heard_sounds.h"

namespace sneakout {
namespace {

constexpr float kVoiceVolume = 0.5f;

}  // namespace

void PlayerSoundHandle::PlayLine(size_t index) {
  if (index < _clips.size()) Play(_clips[index]);
}

void PlayerSoundHandle::Play(const std::shared_ptr<platform::AudioClip>& clip) {
  platform::AudioSource* source = _audioSource.Get();
  if (!source || !clip) return;
  HeardSounds::Spoken(*clip, source->transform()->position(), false);
  source->volume = kVoiceVolume;
  source->loop = false;
  source->PlayOneShot(clip);
}

}  // namespace sneakout
