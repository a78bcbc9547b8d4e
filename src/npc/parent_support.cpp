/*
 * Plays the parents' voice lines, steps, slap and chase music, and switches their outlines. Both
 * ways of speaking draw a clip through PickLine and report it to HeardSounds before playing it.
 * SayOwn and LoopSteps may be given the same source, so each sets clip, loop and volume anew. A
 * missing manager or source means silence.
 */
#include "npc/parent_support.h"

#include <string>

#include "audio/heard_sounds.h"
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/static_variable.h"
#include "platform/log.h"

namespace sneakout::parent {
namespace {

constexpr float kOwnLineVolume = 0.5f;
constexpr float kFootstepVolume = 0.15f;
constexpr float kChaseMusicVolume = 0.5f;

}  // namespace

std::shared_ptr<platform::AudioClip> PickLine(const Clips& clips, std::initializer_list<int> indices,
                                              std::string_view who) {
  const std::vector<int> list(indices);
  const int index = StaticVariable::Ramdom(list);
  // The null test comes last because it needs a valid index. With 5 clips and indices {1, 5},
  // drawing 1 reads clips[1], while 5 is out of range and gives the log line and null.
  if (index < 0 || static_cast<size_t>(index) >= clips.size() || !clips[static_cast<size_t>(index)]) {
    // Appended piece by piece: GCC 12 falsely warns about the same text built with operator+.
    std::string line = "[";
    line.append(who).append("] voice line ").append(std::to_string(index)).append(" is missing");
    platform::log::Info(line);
    return nullptr;
  }
  return clips[static_cast<size_t>(index)];
}

void SayOwn(platform::AudioSource* source, const Clips& clips, std::initializer_list<int> indices,
            std::string_view who) {
  auto clip = PickLine(clips, indices, who);
  if (!clip || !source) return;
  // Reported before the move below, which leaves `clip` empty.
  HeardSounds::Spoken(*clip, source->transform()->position(), true);
  source->clip = std::move(clip);
  source->volume = kOwnLineVolume;
  // A footstep loop may have left this true, and the line would then repeat.
  source->loop = false;
  source->Play();
}

void SayThroughSoundManager(const Clips& clips, std::initializer_list<int> indices, std::string_view who) {
  auto clip = PickLine(clips, indices, who);
  if (!clip) return;
  HeardSounds::Spoken(*clip, platform::Vec3(0), false);
  if (SoundManager* sounds = SoundManager::Existing()) sounds->PlayOnShot(clip, 1);
}

void LoopSteps(platform::AudioSource* source, Sound step) {
  SoundManager* sounds = SoundManager::Existing();
  if (!source || !sounds) return;
  auto clip = sounds->ConvertToClip(step);
  // Asked to walk again while walking, the loop goes on rather than starting over.
  if (source->isPlaying() && source->loop && source->clip == clip) return;
  source->clip = std::move(clip);
  source->loop = true;
  source->volume = kFootstepVolume;
  // The old clip is replaced even when the step has none, so a missing sound starts nothing.
  if (source->clip) source->Play();
}

void PlaySlap() {
  if (SoundManager* sounds = SoundManager::Existing()) sounds->PlayOnShot(Sound::MomOrDadSlap, 1);
}

void PlayChaseMusic() {
  if (MusicManager* music = MusicManager::Existing()) music->PlaySound(Music::Flutter, kChaseMusicVolume);
}

void FlipOutlines(const std::vector<platform::Handle<platform::Outline>>& outlines, bool& shown) {
  for (const auto& outline : outlines)
    if (platform::Outline* o = outline.Get()) o->SetEnabled(!shown);
  // Flipped after the loop, which needs the old value for every outline.
  shown = !shown;
}

}  // namespace sneakout::parent
