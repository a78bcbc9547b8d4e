/*
 * Plays numbered voices through SDL2_mixer. StartVoice fetches a cached Sound in the device's
 * format and hands it to Play, which puts it on the single music stream or on a mixer channel;
 * Update then reaps what has ended. A voice's channel number carries its state: 0 and up is a
 * mixer channel, -1 the music stream, -2 a channel since taken by another voice. The mixer's
 * callback only sets flags in finished_, and Update acts on them, so voices_ and sounds_ are never
 * touched from the callback.
 */
#include "host/desktop/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace sneakout::desktop {

// Static because SDL_mixer's callback is a plain function with no user pointer, and atomic because
// it can run on the audio thread.
std::atomic<bool> MixerAudio::finished_[MixerAudio::kMaxChannels];

namespace {

// Maps 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int Volume128(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::shared_ptr<MixerAudio> MixerAudio::Open() {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    platform::log::Warning(std::string("[Desktop] no sound device (") + Mix_GetError() + "); playing silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  auto audio = std::make_shared<MixerAudio>();
  int channels = 0;
  // The device may settle on another rate or channel count than the one asked for, so the real
  // values are read back; SoundFor converts to them and Play computes offsets with them.
  Mix_QuerySpec(&audio->frequency_, &audio->format_, &channels);
  audio->channels_ = channels;
  // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes.
  audio->bytes_per_frame_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(audio->format_) / 8);
  Mix_AllocateChannels(32);
  Mix_ChannelFinished(&MixerAudio::OnChannelFinished);
  platform::log::Info("[Desktop] sound: " + std::to_string(audio->frequency_) + " Hz, " +
                      std::to_string(channels) + " channels");
  return audio;
}

MixerAudio::~MixerAudio() {
  // The order matters: the callback goes first, then playback halts, and only then are the chunks
  // and music freed that the mixer was reading.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  voices_.clear();
  for (auto& [clip, sound] : sounds_) {
    if (sound->music) Mix_FreeMusic(sound->music);
    if (sound->decoded) Mix_FreeChunk(sound->decoded);
  }
  sounds_.clear();
  Mix_CloseAudio();
  Mix_Quit();
}

void MixerAudio::OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels) finished_[channel].store(true);
}

// Returns the cached Sound for a clip, or converts and caches a new one; null when conversion
// fails. The cache is keyed by address, so the expired() check keeps a new clip that landed on a
// dead clip's address from getting the old samples. A clip with no data is a streamed one: its
// Sound starts empty and Play loads it from its path.
std::shared_ptr<MixerAudio::Sound> MixerAudio::SoundFor(
    const std::shared_ptr<const platform::AudioClip>& clip) {
  if (auto it = sounds_.find(clip.get()); it != sounds_.end() && !it->second->clip.expired())
    return it->second;
  auto sound = std::make_shared<Sound>();
  sound->clip = clip;
  if (!clip->data().empty()) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          format_, static_cast<Uint8>(channels_), frequency_) < 0) {
      platform::log::Warning("[Desktop] cannot convert the sound " + clip->name() + ": " + SDL_GetError());
      return nullptr;
    }
    const size_t bytes = clip->data().size() * sizeof(int16_t);
    // SDL converts in place, so the buffer must start large enough for the biggest intermediate
    // result; it is trimmed to the converted length afterwards.
    sound->samples.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(sound->samples.data(), clip->data().data(), bytes);
    cvt.buf = sound->samples.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      platform::log::Warning("[Desktop] cannot convert the sound " + clip->name() + ": " + SDL_GetError());
      return nullptr;
    }
    sound->samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  }
  sounds_[clip.get()] = sound;
  return sound;
}

// Starts the voice at an offset and fills in its channel; false means nothing is playing. The
// caller must have halted any earlier channel of this voice, since v.part is replaced here.
bool MixerAudio::Play(int voice_id, Voice& v, double offset_seconds) {
  Sound& s = *v.sound;
  const auto clip = s.clip.lock();
  if (!clip) return false;
  offset_seconds = std::max(0.0, offset_seconds);

  const bool streamed = clip->data().empty();
  if (streamed && (music_voice_ == 0 || music_voice_ == voice_id)) {
    if (!s.music) s.music = Mix_LoadMUS(clip->path().string().c_str());
    // Here -1 loops for ever and 1 plays once. If loading or starting the stream fails, control
    // falls through to decoding the file whole.
    if (s.music && Mix_PlayMusic(s.music, v.loop ? -1 : 1) == 0) {
      if (offset_seconds > 0) Mix_SetMusicPosition(offset_seconds);
      music_voice_ = voice_id;
      v.channel = -1;
      ApplyMix(v);
      return true;
    }
  }
  if (streamed && !s.decoded) {
    // The music stream is busy: decode this one whole.
    s.decoded = Mix_LoadWAV(clip->path().string().c_str());
    if (!s.decoded) {
      platform::log::Warning("[Desktop] cannot play the sound " + clip->path().string() + ": " +
                             Mix_GetError());
      return false;
    }
  }
  Uint8* data = s.decoded ? s.decoded->abuf : s.samples.data();
  const Uint32 length = s.decoded ? s.decoded->alen : static_cast<Uint32>(s.samples.size());
  if (length == 0) return false;
  // The offset is counted in whole frames so that channels and sample bytes stay aligned, and is
  // capped at the last frame boundary. At 44100 Hz with 4-byte frames, 0.5 s skips 22050 * 4 =
  // 88200 bytes.
  const Uint32 skip = std::min<Uint32>(
      length - length % static_cast<Uint32>(bytes_per_frame_),
      static_cast<Uint32>(offset_seconds * frequency_) * static_cast<Uint32>(bytes_per_frame_));
  // The chunk only points into the Sound's buffer, which the voice keeps alive through its
  // shared_ptr. It lives on the heap so that its address holds when StartVoice moves the Voice
  // into the map.
  v.part = std::make_unique<Mix_Chunk>();
  v.part->allocated = 0;
  v.part->abuf = data + skip;
  v.part->alen = length - skip;
  v.part->volume = MIX_MAX_VOLUME;
  // The mixer loops a chunk from its start only, so a looping voice that starts part way plays the
  // tail once and Update() loops the whole clip after it.
  v.from_offset = v.loop && skip > 0;
  const int loops = v.loop && skip == 0 ? -1 : 0;
  int channel = Mix_PlayChannel(-1, v.part.get(), loops);
  if (channel < 0) {
    // An argument of -1 only asks for the count. When all channels are busy the pool doubles, 32
    // to 64 to 128, and the chunk is tried once more.
    const int count = Mix_AllocateChannels(-1);
    if (count < kMaxChannels) {
      Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
      channel = Mix_PlayChannel(-1, v.part.get(), loops);
    }
  }
  // finished_ has no slot for a channel at or above kMaxChannels, so its end could not be noticed.
  if (channel < 0 || channel >= kMaxChannels) {
    if (channel >= 0) Mix_HaltChannel(channel);
    return false;
  }
  // Clears a flag left by the channel's previous use; otherwise Update() would take the new voice
  // for a finished one.
  finished_[channel].store(false);
  // The channel may have been another voice's that ended a moment ago.
  for (auto& [id, other] : voices_)
    if (id != voice_id && other.channel == channel) other.channel = -2;
  v.channel = channel;
  ApplyMix(v);
  if (v.paused) Mix_Pause(channel);
  return true;
}

void MixerAudio::ApplyMix(const Voice& v) {
  // Pitch is left out: SDL_mixer has no rate control, and the game only uses pitch 1.
  if (v.channel == -1) {
    Mix_VolumeMusic(Volume128(v.mix.volume));
    return;
  }
  if (v.channel < 0) return;
  Mix_Volume(v.channel, Volume128(v.mix.volume));
  // Only the side away from the pan is turned down: pan 0.5 gives left 128 and right 255, pan 0
  // gives 255 on both.
  const float pan = std::clamp(v.mix.pan, -1.0f, 1.0f);
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
  Mix_SetPanning(v.channel, left, right);
}

// Replaces whatever the voice id was playing, and records the voice only if Play succeeds. Ids
// should be non-zero, as music_voice_ uses 0 for a free stream.
void MixerAudio::StartVoice(int voice, std::shared_ptr<const platform::AudioClip> clip, double offset_seconds,
                            bool loop, const platform::VoiceMix& mix) {
  if (!clip) return;
  StopVoice(voice);
  Voice v;
  v.sound = SoundFor(clip);
  if (!v.sound) return;
  v.loop = loop;
  v.mix = mix;
  if (Play(voice, v, offset_seconds)) voices_[voice] = std::move(v);
}

void MixerAudio::StopVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.channel == -1 && music_voice_ == voice) {
    Mix_HaltMusic();
    music_voice_ = 0;
  } else if (it->second.channel >= 0) {
    // Halting comes before the erase, which frees the chunk being played.
    Mix_HaltChannel(it->second.channel);
  }
  voices_.erase(it);
}

void MixerAudio::PauseVoice(int voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  // Remembered as well as applied, because Play reads it to pause the new channel after a seek.
  v.paused = paused;
  if (v.channel == -1)
    paused ? Mix_PauseMusic() : Mix_ResumeMusic();
  else if (v.channel >= 0)
    paused ? Mix_Pause(v.channel) : Mix_Resume(v.channel);
}

// The music stream can seek in place; a chunk cannot, so its channel is halted and Play starts a
// new part from the offset, perhaps on another channel. If that fails the voice is dropped.
void MixerAudio::SeekVoice(int voice, double seconds) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (v.channel == -1) {
    Mix_SetMusicPosition(std::max(0.0, seconds));
    return;
  }
  if (v.channel >= 0) {
    finished_[v.channel].store(false);
    Mix_HaltChannel(v.channel);
  }
  if (!Play(voice, v, seconds)) voices_.erase(it);
}

void MixerAudio::SetVoiceLoop(int voice, bool loop) {
  // A playing chunk's loop count is fixed. Turning a loop on takes effect when the chunk ends (Update);
  // turning it off needs nothing, as the AudioSystem stops the voice at the clip's end by its clock.
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.loop == loop) return;
  it->second.loop = loop;
  // Borrows the path for loops begun part way: when the current pass ends, Update() restarts the
  // whole clip with endless looping.
  if (loop) it->second.from_offset = true;
}

void MixerAudio::SetVoiceMix(int voice, const platform::VoiceMix& mix) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.mix = mix;
  ApplyMix(it->second);
}

void MixerAudio::Update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    bool ended = v.channel == -2;
    if (v.channel == -1) {
      // The stream has one owner, so a voice that no longer holds it has ended even if music is
      // playing.
      ended = music_voice_ != it->first || (!Mix_PlayingMusic() && !v.paused);
    } else if (v.channel >= 0 && finished_[v.channel].exchange(false)) {
      ended = true;
      if (v.loop && v.from_offset) {
        const int channel = v.channel;
        v.from_offset = false;
        if (v.part && v.sound) {
          Sound& s = *v.sound;
          // The channel has finished with the chunk, so the same one can be widened from the tail
          // to the whole clip and replayed on that channel.
          v.part->abuf = s.decoded ? s.decoded->abuf : s.samples.data();
          v.part->alen = s.decoded ? s.decoded->alen : static_cast<Uint32>(s.samples.size());
          ended = Mix_PlayChannel(channel, v.part.get(), -1) < 0;
          if (!ended) ApplyMix(v);
        }
      }
    }
    if (ended) {
      // Frees the stream for the next streamed clip.
      if (music_voice_ == it->first) music_voice_ = 0;
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    // A use count of 1 means only this map holds the Sound. Running after the voice loop lets
    // sounds of voices that ended this frame go at once.
    if (it->second->clip.expired() && it->second.use_count() == 1) {
      if (it->second->music) Mix_FreeMusic(it->second->music);
      if (it->second->decoded) Mix_FreeChunk(it->second->decoded);
      it = sounds_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sneakout::desktop
