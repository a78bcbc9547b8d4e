#pragma once
// What the mother and the father do alike: their voice lines, their footstep loops and the outline
// the HUD's parent-reveal power switches.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/sound_id.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sneakout::parent {

using Clips = std::vector<std::shared_ptr<platform::AudioClip>>;

// One of `indices` of `clips`, drawn with equal chance; null (with a log line naming `who`) when the
// clip is missing, so a parent whose voice files are absent only goes quiet.
std::shared_ptr<platform::AudioClip> PickLine(const Clips& clips, std::initializer_list<int> indices,
                                              std::string_view who);
// The line on the parent's own source: volume 0.5, played once.
void SayOwn(platform::AudioSource* source, const Clips& clips, std::initializer_list<int> indices,
            std::string_view who);
// The line through the sound manager's one-shots at full volume.
void SayThroughSoundManager(const Clips& clips, std::initializer_list<int> indices, std::string_view who);
// Loops `step` on `source` at the footstep volume, unless that loop already plays there.
void LoopSteps(platform::AudioSource* source, Sound step);
void PlaySlap();
// The chase music.
void PlayChaseMusic();
// Every outline on when `shown` is false, off otherwise; then `shown` flips.
void FlipOutlines(const std::vector<platform::Handle<platform::Outline>>& outlines, bool& shown);

}  // namespace sneakout::parent
