#pragma once
// The silent sound device of headless runs. It plays nothing and remembers what it was asked, so tests
// can see what the desktop device would have been told. Time keeping is not here: the AudioSystem
// keeps it, so clip ends are the same with this backend, the desktop one, or none.

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

class HeadlessAudio final : public AudioBackend {
 public:
  enum class CallKind { Start, Stop, Pause, Resume, Seek, Loop, Mix };
  struct Call {
    CallKind kind;
    int voice;
    std::string clip;    // the voice's clip name
    double seconds = 0;  // Start: offset; Seek: position
    bool loop = false;   // Start and Loop
    VoiceMix mix;        // Start and Mix
  };
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    bool paused = false;
    bool loop = false;
    VoiceMix mix;
  };
  // The newest calls, oldest first; a long bot run keeps only the last kKeptCalls.
  static constexpr size_t kKeptCalls = 4096;

  void StartVoice(int voice, std::shared_ptr<const AudioClip> clip, double offset_seconds, bool loop,
                  const VoiceMix& mix) override;
  void StopVoice(int voice) override;
  void PauseVoice(int voice, bool paused) override;
  void SeekVoice(int voice, double seconds) override;
  void SetVoiceLoop(int voice, bool loop) override;
  void SetVoiceMix(int voice, const VoiceMix& mix) override;

  const std::deque<Call>& calls() const { return calls_; }
  // Every call of a kind since the start, including those no longer kept.
  size_t CountOf(CallKind kind) const { return counts_[static_cast<size_t>(kind)]; }
  // Voices started and not yet stopped, by id.
  const std::map<int, VoiceState>& voices() const { return voices_; }
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(Call call);
  std::string ClipName(int voice) const;

  std::deque<Call> calls_;
  std::array<size_t, 7> counts_{};
  std::map<int, VoiceState> voices_;
};

}  // namespace platform
