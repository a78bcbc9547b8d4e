/*
 * Turns a clip into the short line name that subtitles look up, and raises the spoken-line event
 * with it.
 */
#include "audio/heard_sounds.h"

#include <filesystem>

namespace sneakout {

std::string HeardSounds::LineName(const platform::AudioClip& clip) {
  // The resource path comes first, and the clip's own name serves when the path is empty. For
  // example, "Voices/MomVoice3.wav" gives "MomVoice3".
  const std::string& from = clip.resourcePath().empty() ? clip.name() : clip.resourcePath();
  return std::filesystem::path(from).stem().string();
}

void HeardSounds::Spoken(const platform::AudioClip& clip, platform::Vec3 where, bool located) {
  OnSpokenLine.Raise(LineName(clip), where, located);
}

}  // namespace sneakout
