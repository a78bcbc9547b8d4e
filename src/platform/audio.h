#pragma once
// Sound: clips, sources that play them, the listener, and the system that keeps every voice's time.
//
// The AudioSystem is the one clock of sound. Voices advance by the frame's unscaled time, because
// sound runs in real time as in the familiar editor: a time scale of 0 (the pause menu) does not stop
// a voice, while AudioListener::SetPause does. A non-looping voice ends when its time reaches the
// clip's length, whatever the device is doing, so headless runs and the desktop host agree on
// isPlaying(). The backend only makes the noise: the host implements AudioBackend, and with no
// backend at all everything behaves the same, silently.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

class AudioSource;
class AudioListener;
class AudioSystem;

enum class AudioClipLoadType {
  DecompressOnLoad,  // samples decoded into data()
  Streaming,         // the header only; the host plays the file from path()
};

// Sound data, shared between the sources that play it. Samples are 16-bit, interleaved.
class AudioClip {
 public:
  // WAV (PCM 8, 16, 24 or 32-bit, float 32 or 64-bit) or Ogg Vorbis, told apart by content. A missing
  // or broken file gives null and one logged line that names it.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path,
                                         AudioClipLoadType type = AudioClipLoadType::DecompressOnLoad);
  static std::shared_ptr<AudioClip> LoadFromMemory(
      std::string_view bytes, std::string name, AudioClipLoadType type = AudioClipLoadType::DecompressOnLoad);
  // Made in code, as in the familiar editor's AudioClip.Create. Null (logged) for bad shapes.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<int16_t> interleaved);

  const std::string& name() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  // The path under assets/ that a scene file names it by; empty for clips made otherwise.
  const std::string& resourcePath() const { return resource_path_; }
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t samples() const { return frames_; }  // sample frames per channel, as the familiar editor counts
  AudioClipLoadType loadType() const { return load_type_; }
  const std::vector<int16_t>& data() const { return *data_; }  // empty when streaming

 private:
  friend class AudioSystem;
  AudioClip() = default;

  std::string name_;
  std::filesystem::path path_;
  std::string resource_path_;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
  AudioClipLoadType load_type_ = AudioClipLoadType::DecompressOnLoad;
  bool clean_read_ = true;  // read without a warning, so its samples may be shared (see Load)
  // Shared by every clip read from the same file content (see AudioClip::Load); never changed.
  std::shared_ptr<const std::vector<int16_t>> data_ = std::make_shared<const std::vector<int16_t>>();
};

// What a voice should sound like now. Volume 0..1 with every factor applied (source, one-shot scale,
// distance, mute, global volume); pan -1 left .. 1 right; pitch 0..3 as a playback rate.
struct VoiceMix {
  float volume = 1;
  float pan = 0;
  float pitch = 1;
  friend bool operator==(const VoiceMix&, const VoiceMix&) = default;
};

// The host's sound device. Voice ids are never reused. The system calls StopVoice when a voice ends by
// its own clock, even if the device finished it a moment earlier, so StopVoice of a voice the device
// no longer plays must be harmless. Mix and loop changes are sent when they change, at frame end.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void StartVoice(int voice, std::shared_ptr<const AudioClip> clip, double offset_seconds, bool loop,
                          const VoiceMix& mix) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void PauseVoice(int voice, bool paused) = 0;
  virtual void SeekVoice(int voice, double seconds) = 0;
  virtual void SetVoiceLoop(int voice, bool loop) = 0;
  virtual void SetVoiceMix(int voice, const VoiceMix& mix) = 0;
};

enum class AudioRolloffMode { Logarithmic, Linear };

inline std::span<const EnumEntry<AudioRolloffMode>> EnumTable(AudioRolloffMode) {
  static constexpr EnumEntry<AudioRolloffMode> kTable[] = {{AudioRolloffMode::Logarithmic, "Logarithmic"},
                                                           {AudioRolloffMode::Linear, "Linear"}};
  return kTable;
}

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;                  // 0..1
  float pitch = 1;                   // 0..3; below 0 is taken as 0 (no reverse play)
  bool mute = false;                 // keeps playing, silently
  bool playOnAwake = true;           // plays whenever the source becomes enabled
  bool ignoreListenerPause = false;  // keeps playing through AudioListener::SetPause (menu clicks)
  float panStereo = 0;               // -1..1, the 2D part's pan
  float spatialBlend = 0;            // 0 plays flat (2D), 1 fully by position (3D)
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;    // full volume up to here
  float maxDistance = 500;  // no further fading beyond here (silent from here, for Linear)

  // Starts the clip from the beginning (or from SetTime's position), ending whatever this source
  // played before; one-shots keep going. Refused with a warning when the source is disabled.
  void Play();
  // Plays `one_shot` over whatever plays, once, at volume * volume_scale; it ends on its own and
  // follows this source's volume, pitch, mute and position, Pause and Stop.
  void PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale = 1);
  void Pause();  // this source's voices, one-shots included
  void UnPause();
  void Stop();  // every voice of this source; time goes back to 0
  // A voice of this source (one-shots count) is running and not paused by Pause().
  bool isPlaying() const;
  float time() const;           // seconds into the clip
  void SetTime(float seconds);  // clamped to the clip; taken by the next Play when nothing plays

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("loop", &AudioSource::loop);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Field("mute", &AudioSource::mute);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    f.Field("panStereo", &AudioSource::panStereo);
    f.Field("spatialBlend", &AudioSource::spatialBlend);
    f.Field("rolloffMode", &AudioSource::rolloffMode);
    f.Field("minDistance", &AudioSource::minDistance);
    f.Field("maxDistance", &AudioSource::maxDistance);
  }

 private:
  friend class AudioSystem;
  AudioSystem* System() const;
  int voice_ = 0;  // the Play voice; 0 when none
  float start_time_ = 0;
};

// The ears: 3D sources are heard from the first enabled listener. Without one, 3D sources sound as if
// at the listener (full volume, centred). The statics act on the current engine's AudioSystem, as the
// familiar AudioListener.volume and AudioListener.pause do.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  ~AudioSystem() override;

  // The host's device. Voices already playing start on the new backend where they are; the old one
  // is told to stop them. Null runs silently.
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend* backend() const { return backend_.get(); }

  // Everything at once, for the sound settings.
  void SetVolume(float volume);  // 0..1
  float volume() const { return volume_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool mute() const { return mute_; }
  // Stops every voice's clock except those of sources that ignore the listener pause.
  void SetPause(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // A clip under the asset folder, loaded once and kept (a failure too, so it is logged once). Files
  // over 1 MiB stream: long music is not decoded into memory.
  std::shared_ptr<AudioClip> LoadClip(const std::string& resource_path);

  struct VoiceInfo {
    int id;
    const AudioSource* source;
    std::shared_ptr<const AudioClip> clip;
    double time;
    bool loop;
    bool one_shot;
    bool paused;  // by its source's Pause()
    VoiceMix mix;
  };
  std::vector<VoiceInfo> Voices() const;  // for tests and the developer overlay
  size_t VoiceCount() const { return voices_.size(); }
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  void EndFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Voice {
    int id;
    Handle<AudioSource> source;
    const AudioSource* owner;  // identity only: compared, never followed
    std::shared_ptr<AudioClip> clip;
    double time;
    double clock;  // the engine's unscaled time up to which `time` has been advanced
    float volume_scale;
    bool one_shot;
    bool paused = false;
    bool sent_paused = false;
    bool sent_loop = false;
    VoiceMix sent_mix;
  };

  int Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool one_shot, float volume_scale,
            double offset);
  void Stop(int id);
  void StopAllOf(const AudioSource& source);
  void PauseAllOf(const AudioSource& source, bool paused);
  bool AnyRunning(const AudioSource& source) const;
  Voice* Find(int id);
  const Voice* Find(int id) const;
  void Seek(int id, double seconds);
  VoiceMix MixOf(const Voice& v, const AudioSource& s) const;
  bool EffectivelyPaused(const Voice& v, const AudioSource& s) const;

  Engine& engine_;
  std::shared_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<AudioListener*> listeners_;  // enabled ones, in enable order
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  int next_voice_ = 1;
  float volume_ = 1;
  bool mute_ = false;
  bool paused_ = false;
};

// A clip field is its path under assets/. A file that cannot be read leaves the field empty with one
// logged error; the scene still loads, silent there.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static std::string Read(const Json& j, std::shared_ptr<AudioClip>& v, ReadContext& ctx);
  static Json Write(const std::shared_ptr<AudioClip>& v, WriteContext& ctx);
};

void RegisterAudioTypes(Registry& r);

}  // namespace platform
