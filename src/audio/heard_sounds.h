#pragma once
// What the player could hear, told as it starts, for the subtitles and sound captions that show it
// (ui/caption_system.h): a spoken line (Tom's or a parent's voice) by its clip's name, and an effect
// of the sound manager by its id. Footstep loops are not told: they last, and the captions look
// at the bodies' own sources while they play.

#include <string>

#include "audio/sound_id.h"
#include "core/event.h"
#include "platform/audio.h"
#include "platform/math.h"

namespace sneakout {

struct HeardSounds {
  // The clip's file name without its folder and extension ("MomVoice3", "Tom_Crouch"); where it is
  // said, when `located`.
  static inline Event<std::string, platform::Vec3, bool> OnSpokenLine;
  // An effect by its id: where it plays when `located`, else flat (the door bell, heard everywhere).
  static inline Event<Sound, platform::Vec3, bool> OnSound;

  static void Spoken(const platform::AudioClip& clip, platform::Vec3 where, bool located);
  // The name OnSpokenLine gives a clip.
  static std::string LineName(const platform::AudioClip& clip);
};

}  // namespace sneakout
