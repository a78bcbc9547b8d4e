/*
 * Plays the game's effects by id through two flat sources, normal and special, and through a pool
 * of movable Audio3D emitters for sounds with a place in the world. Awake builds the table from id
 * to clip that the lookups rely on, and Start then takes volume and switch from the saved sound
 * record. PlaySound and PlaySoundAtLocation also raise HeardSounds::OnSound, so captions learn of
 * an effect as it starts. Volume and mute are shared state: changes go to the sources and back
 * into the record.
 */
#include "audio/sound_manager.h"

#include <string>
#include <utility>

#include "audio/heard_sounds.h"
#include "audio/located_sound.h"
#include "persistence/runtime_storage_data.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

namespace {

// An id the enum has no text for is shown as its number, so the warning in Awake still points at a
// table entry.
std::string NameOf(Sound id) {
  const std::string_view text = platform::EnumToString(id);
  return text.empty() ? std::to_string(static_cast<int>(id)) : std::string(text);
}

// Restarts the source even if it is playing the same clip. A null clip leaves it stopped and
// empty.
void PlayFromStart(platform::AudioSource* source, const SoundManager::Clip& clip, bool isLoop) {
  if (!source) return;
  if (source->isPlaying()) source->Stop();
  source->SetTime(0);
  source->loop = isLoop;
  source->clip = clip;
  if (clip) source->Play();
}

}  // namespace

void SoundManager::Awake() {
  MonoSingletonGlobal<SoundManager>::Awake();
  // An instance that doesn't own the singleton leaves here with its table unbuilt.
  if (!IsSingletonOwner()) return;
  soundDics.clear();
  for (const SoundTable& entry : sounds) {
    // The first entry for an id wins; a later duplicate is logged and skipped.
    if (soundDics.contains(entry.sound)) {
      platform::log::Warning("sound dics container keys: " + NameOf(entry.sound));
      continue;
    }
    soundDics.emplace(entry.sound, entry.clip);
  }
}

// Without a sound record the effects start at full volume and switched on.
void SoundManager::Start() {
  _audioVolume = 1;
  bool enabled = true;
  if (const auto& record = RuntimeStorageData::Sound) {
    _audioVolume = record->volumeSound;
    enabled = record->isSound;
  }
  for (platform::AudioSource* source : {audioSourceNormal.Get(), audioSourceSpecial.Get()})
    if (source) source->volume = _audioVolume;
  muted_ = !enabled;
  ApplyMute(audioSourceNormal.Get());
  ApplyMute(audioSourceSpecial.Get());
  queue3d.clear();
}

SoundManager::Clip SoundManager::ConvertToClip(::sneakout::Sound id) const {
  auto it = soundDics.find(id);
  return it == soundDics.end() ? nullptr : it->second;
}

float SoundManager::GetSoundLength(::sneakout::Sound id) const {
  const Clip clip = ConvertToClip(id);
  return clip ? clip->length() : 0.0f;
}

void SoundManager::PlayOnShot(::sneakout::Sound id, float volume) {
  PlayOnShot(ConvertToClip(id), volume);
}

void SoundManager::PlayOnShot(const Clip& clip, float /*volume*/) {
  // No clip is a table without that id, or a file that could not be read (logged when loaded).
  if (platform::AudioSource* source = audioSourceNormal.Get(); source && clip) source->PlayOneShot(clip);
}

// The event carries a zero position and `located` false, so listeners must not read the position.
// PlayOnShot called directly raises no event.
void SoundManager::PlaySound(::sneakout::Sound id, float volumeMultiply) {
  if (id == ::sneakout::Sound::None) return;
  HeardSounds::OnSound.Raise(id, platform::Vec3(0), false);
  PlayOnShot(id, volumeMultiply);
}

// Guarantees that queue3d has a live emitter at its front when it returns. Handles whose objects
// have gone are removed first, or one of them could be taken for a free emitter. New emitters are
// made as children of this object, which is how Turn finds them, including those in use and out of
// the queue.
void SoundManager::EnsureFreeEmitter() {
  std::erase_if(queue3d, [](const platform::Handle<Audio3D>& e) { return !e; });
  if (!queue3d.empty()) return;
  // Never destroyed: the pool grows to the largest number of located sounds heard at once.
  platform::GameObject* holder = platform::Current().CreateObject("AudioSource", transform());
  auto* source = holder->AddComponent<platform::AudioSource>();
  source->playOnAwake = false;
  LocatedSound::Configure(*source);
  source->SetEnabled(false);
  queue3d.emplace_back(holder->AddComponent<Audio3D>());
}

void SoundManager::PlaySoundAtLocation(::sneakout::Sound id, platform::Vec3 worldPosition,
                                       float volumeMultiply) {
  if (id == ::sneakout::Sound::None) return;
  HeardSounds::OnSound.Raise(id, worldPosition, true);
  EnsureFreeEmitter();
  Clip clip = ConvertToClip(id);
  if (!clip) return;
  // Taking the emitter out of the queue reserves it: a second sound starting meanwhile gets
  // another one. The callback below puts it back once the clip is over.
  platform::Handle<Audio3D> emitter = queue3d.front();
  queue3d.pop_front();
  // An emitter made just now has not been through Turn, so it takes the current switch here.
  ApplyMute(emitter->GetComponent<platform::AudioSource>());
  // The callback runs a clip's length later, when the manager or the emitter may be gone. Handles
  // let it check for that, where raw pointers would dangle.
  platform::Handle<SoundManager> self(this);
  // The volume is worked out once, at launch: 0.5 from the player times 0.8 from the caller gives
  // 0.4. The fade in VolumeChange writes only to the two flat sources.
  emitter->SpawnAudio3D(std::move(clip), worldPosition, _audioVolume * volumeMultiply, [self, emitter] {
    if (SoundManager* manager = self.Get(); manager && emitter) manager->queue3d.push_back(emitter);
  });
}

// The stored volume jumps to the target at once, while the flat sources fade to it over one
// second. A located sound started during the fade already uses the target.
void SoundManager::VolumeChange(float toVolume) {
  _audioVolume = toVolume;
  if (const auto& record = RuntimeStorageData::Sound) record->volumeSound = toVolume;
  // Ends a fade still under way, so that two tweens don't write different volumes to the same
  // sources.
  volume_tween_.Kill();
  platform::Handle<platform::AudioSource> a = audioSourceNormal, b = audioSourceSpecial;
  volume_tween_ = platform::tween::To(
      this, [a, toVolume] { return a ? a->volume : toVolume; },
      [a, b](float v) {
        if (a) a->volume = v;
        if (b) b->volume = v;
      },
      toVolume, 1.0f);
}

void SoundManager::ApplyMute(platform::AudioSource* source) const {
  if (source) source->mute = muted_;
}

// Mutes instead of changing the volume, so switching back on returns to the level the player had
// set.
void SoundManager::Turn(bool isEnable) {
  muted_ = !isEnable;
  if (const auto& record = RuntimeStorageData::Sound) record->isSound = isEnable;
  ApplyMute(audioSourceNormal.Get());
  ApplyMute(audioSourceSpecial.Get());
  // Located sounds follow the switch too: the sound setting off means no effects at all.
  for (platform::Transform* child : transform()->children())
    if (child->gameObject()->GetComponent<Audio3D>())
      ApplyMute(child->gameObject()->GetComponent<platform::AudioSource>());
}

void SoundManager::Stop() {
  if (platform::AudioSource* source = audioSourceNormal.Get()) {
    source->clip = nullptr;
    source->Stop();
  }
}

void SoundManager::Play(const Clip& clip, bool isActive, bool isLoop) {
  if (!isActive) {
    Stop();
    return;
  }
  PlayFromStart(audioSourceNormal.Get(), clip, isLoop);
}

// Switching off here stops the source but leaves its clip assigned; StopSpecial clears the clip as
// well.
void SoundManager::PlaySpecial(const Clip& clip, bool isActive, bool isLoop) {
  if (!isActive) {
    if (platform::AudioSource* source = audioSourceSpecial.Get()) source->Stop();
    return;
  }
  PlayFromStart(audioSourceSpecial.Get(), clip, isLoop);
}

void SoundManager::PlayOneShotSpecial(::sneakout::Sound id, float /*volume*/) {
  const Clip clip = ConvertToClip(id);
  if (platform::AudioSource* source = audioSourceSpecial.Get(); source && clip) source->PlayOneShot(clip);
}

// The handle and the clip are taken by value because the routine outlives the call that started
// it. With `after` 1, a clip of 0.5 s and `count` 3, it plays at about 1, 1.5 and 2 seconds. The
// source is fetched anew for each shot, in case it has gone during a wait.
platform::Routine SoundManager::OneShotsAfter(platform::Handle<platform::AudioSource> source, Clip clip,
                                              float after, int count) {
  if (after > 0) co_await platform::WaitSeconds(after);
  if (!clip) co_return;
  for (int i = 0; i < count; ++i) {
    if (platform::AudioSource* s = source.Get()) s->PlayOneShot(clip);
    co_await platform::WaitSeconds(clip->length());
  }
}

void SoundManager::PlayOnShotCustom(::sneakout::Sound id, float /*volume*/, float after, int numberPlay) {
  platform::StartRoutine(this, OneShotsAfter(audioSourceNormal, ConvertToClip(id), after, numberPlay));
}

void SoundManager::PlayOnShotSpecial(::sneakout::Sound id, float /*volume*/, float after, int numberPlay) {
  platform::StartRoutine(this, OneShotsAfter(audioSourceSpecial, ConvertToClip(id), after, numberPlay));
}

void SoundManager::PlaySoundWithCounter(::sneakout::Sound id, int counter) {
  platform::StartRoutine(this, OneShotsAfter(audioSourceNormal, ConvertToClip(id), 0, counter));
}

void SoundManager::PlayLoopInfinity(::sneakout::Sound id) {
  const Clip clip = ConvertToClip(id);
  platform::AudioSource* source = audioSourceNormal.Get();
  if (!source) return;
  // An id without a clip plays nothing, and so stops the loop that was playing.
  source->clip = clip;
  if (clip)
    source->Play();
  else
    source->Stop();
}

// Does nothing while the normal source is busy. Otherwise the clip starts 0.2 s later, through a
// handle that is checked again at that moment.
void SoundManager::PlaySoundWithPlaying(::sneakout::Sound id) {
  platform::AudioSource* source = audioSourceNormal.Get();
  if (!source || source->isPlaying()) return;
  const Clip clip = ConvertToClip(id);
  if (!clip) return;
  platform::Handle<platform::AudioSource> target(source);
  platform::tween::DelayedCall(
      0.2f,
      [target, clip] {
        if (platform::AudioSource* s = target.Get()) {
          s->clip = clip;
          s->Play();
        }
      },
      true)
      .SetTarget(this);
}

platform::Routine SoundManager::ClearAsyncAfter(float seconds) {
  co_await platform::WaitSeconds(seconds);
  isPlayingAsync = false;
}

void SoundManager::PlaySoundAsync(::sneakout::Sound id) {
  PlaySoundAsyncWithDelay(id, 0);
}

// One flag guards all ids: until it clears, further calls are dropped, not queued. The delay is
// added after the clip and doesn't hold back its start, so a 1.2 s clip with a delay of 0.5 blocks
// for 1.7 s. An id without a clip blocks for the delay alone.
void SoundManager::PlaySoundAsyncWithDelay(::sneakout::Sound id, float delay) {
  if (isPlayingAsync) return;
  isPlayingAsync = true;
  const Clip clip = ConvertToClip(id);
  if (platform::AudioSource* source = audioSourceNormal.Get(); source && clip) source->PlayOneShot(clip);
  platform::StartRoutine(this, ClearAsyncAfter((clip ? clip->length() : 0.0f) + delay));
}

// Sets the loop flag on the special source, where it stays until PlaySpecial sets it afresh from
// its own argument.
void SoundManager::PlayLoopSpecial(const Clip& clip) {
  platform::AudioSource* source = audioSourceSpecial.Get();
  if (!source) return;
  source->clip = clip;
  source->loop = true;
  if (clip) source->Play();
}

void SoundManager::StopSpecial() {
  if (platform::AudioSource* source = audioSourceSpecial.Get()) {
    source->clip = nullptr;
    source->Stop();
  }
}

}  // namespace sneakout
