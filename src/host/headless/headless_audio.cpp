/*
 * Keeps a table of live voices and a bounded log of the calls made on them. A voice enters the
 * table on start and leaves on stop; pause, loop and mix changes update its entry, while a seek is
 * only logged. A call for an unknown voice is still logged, with an empty clip name.
 */
#include "host/headless/headless_audio.h"

namespace platform {

void HeadlessAudio::Record(Call call) {
  // The kind is the index, so a new CallKind needs a larger counts_.
  ++counts_[static_cast<size_t>(call.kind)];
  calls_.push_back(std::move(call));
  if (calls_.size() > kKeptCalls) calls_.pop_front();
}

std::string HeadlessAudio::ClipName(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.clip ? it->second.clip->name() : std::string();
}

void HeadlessAudio::StartVoice(int voice, std::shared_ptr<const AudioClip> clip, double offset_seconds,
                               bool loop, const VoiceMix& mix) {
  // Taken before the next line moves the clip away.
  const std::string name = clip ? clip->name() : std::string();
  voices_[voice] = VoiceState{std::move(clip), false, loop, mix};
  Record({CallKind::Start, voice, name, offset_seconds, loop, mix});
}

void HeadlessAudio::StopVoice(int voice) {
  // Logged before the erase, as ClipName looks the voice up in the table.
  Record({CallKind::Stop, voice, ClipName(voice)});
  voices_.erase(voice);
}

void HeadlessAudio::PauseVoice(int voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
  Record({paused ? CallKind::Pause : CallKind::Resume, voice, ClipName(voice)});
}

void HeadlessAudio::SeekVoice(int voice, double seconds) {
  Record({CallKind::Seek, voice, ClipName(voice), seconds});
}

void HeadlessAudio::SetVoiceLoop(int voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
  Record({CallKind::Loop, voice, ClipName(voice), 0, loop});
}

void HeadlessAudio::SetVoiceMix(int voice, const VoiceMix& mix) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.mix = mix;
  Record({CallKind::Mix, voice, ClipName(voice), 0, false, mix});
}

}  // namespace platform
