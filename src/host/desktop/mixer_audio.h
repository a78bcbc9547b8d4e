#pragma once
// The platform's sound device on SDL2_mixer. The AudioSystem keeps every voice's clock and works out
// its volume and pan (distance, mute, the sound settings); this only turns voices into mixer channels.
// Decoded clips become chunks in the device's format; streamed ones (music) play as the mixer's one
// music stream, or, when that is taken, are decoded like the rest.

#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace sneakout::desktop {

class MixerAudio final : public platform::AudioBackend {
 public:
  // Opens the device; null (with a logged warning) when there is none, and the game then runs silent.
  static std::shared_ptr<MixerAudio> Open();
  ~MixerAudio() override;

  void StartVoice(int voice, std::shared_ptr<const platform::AudioClip> clip, double offset_seconds,
                  bool loop, const platform::VoiceMix& mix) override;
  void StopVoice(int voice) override;
  void PauseVoice(int voice, bool paused) override;
  void SeekVoice(int voice, double seconds) override;
  void SetVoiceLoop(int voice, bool loop) override;
  void SetVoiceMix(int voice, const platform::VoiceMix& mix) override;

  // Once per frame on the main thread: restarts loops that began part way (see StartVoice), forgets
  // finished voices and frees sounds nothing plays any more.
  void Update();
  int playingCount() const { return static_cast<int>(voices_.size()); }

  MixerAudio() = default;

 private:
  struct Sound {  // a clip in the device's format
    std::weak_ptr<const platform::AudioClip> clip;
    std::vector<Uint8> samples;
    Mix_Music* music = nullptr;    // streamed clips when they hold the music stream
    Mix_Chunk* decoded = nullptr;  // streamed clips decoded by the mixer's own loader
  };
  struct Voice {
    std::shared_ptr<Sound> sound;
    std::unique_ptr<Mix_Chunk> part;  // the chunk as played: all of it, or from an offset onwards
    int channel = -1;                 // -1: the music stream
    bool loop = false;
    bool from_offset = false;  // playing the tail of a looping clip; the whole clip loops after it
    bool paused = false;
    platform::VoiceMix mix;
  };

  std::shared_ptr<Sound> SoundFor(const std::shared_ptr<const platform::AudioClip>& clip);
  bool Play(int voice_id, Voice& v, double offset_seconds);
  void ApplyMix(const Voice& v);
  static void OnChannelFinished(int channel);

  int frequency_ = 44100;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  int bytes_per_frame_ = 4;
  std::unordered_map<int, Voice> voices_;
  std::unordered_map<const platform::AudioClip*, std::shared_ptr<Sound>> sounds_;
  int music_voice_ = 0;  // the voice holding the music stream, 0 when none
  static constexpr int kMaxChannels = 128;
  static std::atomic<bool> finished_[kMaxChannels];
};

}  // namespace sneakout::desktop
