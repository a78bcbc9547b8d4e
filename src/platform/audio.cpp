/*
 * Turns calls on audio sources into voices held by AudioSystem, which advances each voice's time
 * itself, so playback position and the end of a clip work with or without a backend. Starting,
 * stopping and seeking reach the backend at once. Changes of pause, loop and mix wait for
 * EndFrame, which compares them with the values last sent and passes on the differences. A source
 * remembers the id of its main voice only; its one-shots are found through the owner pointer.
 * Clips named in scene files come from a cache keyed by path.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"

namespace platform {

namespace {

// A footstep every frame with a long clip must not pile up voices without end; the oldest goes.
constexpr size_t kMaxVoices = 128;
// Files above 1,048,576 bytes are streamed; one of exactly that size is still decompressed on
// load.
constexpr uintmax_t kStreamAboveBytes = 1u << 20;

// Clamping alone would let NaN through. Infinity also becomes 0 here, not 1.
float Unit(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// A non-finite pitch falls back to normal speed. A negative one becomes 0, which holds the voice
// where it is.
float Pitch(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 3.0f) : 1.0f;
}

}  // namespace

// --- AudioSource -------------------------------------------------------------------------------------

AudioSystem* AudioSource::System() const {
  // Creates the audio system on first use. Stop, isPlaying, time and SetTime use FindSystem
  // instead, so they do not bring one into being.
  Engine* e = gameObject()->engine();
  return e ? &e->System<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("[AudioSource] " + name() + ": cannot play a disabled audio source");
    return;
  }
  AudioSystem* system = System();
  if (!system) return;
  // Only the main voice is cut; one-shots of this source play on.
  if (voice_) system->Stop(voice_);
  voice_ = 0;
  // A start time set beforehand serves one Play and is then back to 0, even when there is no clip.
  const float offset = std::exchange(start_time_, 0.0f);
  if (clip) voice_ = system->Start(*this, clip, false, 1, offset);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale) {
  if (!isActiveAndEnabled()) {
    log::Warning("[AudioSource] " + name() + ": cannot play a disabled audio source");
    return;
  }
  if (!one_shot) {
    log::Warning("[AudioSource] " + name() + ": PlayOneShot was called with a null AudioClip");
    return;
  }
  // The id is dropped, so time and SetTime cannot reach a one-shot; Stop, Pause and UnPause still
  // do, by owner.
  if (AudioSystem* system = System()) system->Start(*this, std::move(one_shot), true, volume_scale, 0);
}

void AudioSource::Pause() {
  if (AudioSystem* system = System()) system->PauseAllOf(*this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* system = System()) system->PauseAllOf(*this, false);
}

void AudioSource::Stop() {
  if (auto* system = gameObject()->engine() ? gameObject()->engine()->FindSystem<AudioSystem>() : nullptr)
    system->StopAllOf(*this);
  voice_ = 0;
  start_time_ = 0;
}

bool AudioSource::isPlaying() const {
  const auto* system = gameObject()->engine() ? gameObject()->engine()->FindSystem<AudioSystem>() : nullptr;
  return system && system->AnyRunning(*this);
}

float AudioSource::time() const {
  const auto* system = gameObject()->engine() ? gameObject()->engine()->FindSystem<AudioSystem>() : nullptr;
  // voice_ keeps its id after a clip ends by itself. The lookup then finds nothing and start_time_
  // is the answer.
  if (system && voice_)
    if (const auto* v = system->Find(voice_)) return static_cast<float>(v->time);
  return start_time_;
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  seconds = std::max(0.0f, seconds);
  auto* system = gameObject()->engine() ? gameObject()->engine()->FindSystem<AudioSystem>() : nullptr;
  if (system && voice_)
    if (auto* v = system->Find(voice_)) {
      // On a 10-second clip, 12 becomes 10. EndFrame then takes that as the end: a looping voice
      // wraps round, another is removed.
      system->Seek(voice_, std::min<double>(seconds, v->clip->lengthSeconds()));
      return;
    }
  // With no live voice the value waits for the next Play.
  start_time_ = clip ? std::min(seconds, clip->length()) : seconds;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Disabling a source, or its object, silences it for good: enabling it again starts afresh.
void AudioSource::OnDisable() {
  Stop();
}

// --- AudioListener -----------------------------------------------------------------------------------

float AudioListener::volume() {
  return HasCurrent() ? CurrentEngine().System<AudioSystem>().volume() : 1.0f;
}
void AudioListener::SetVolume(float volume) {
  if (HasCurrent()) CurrentEngine().System<AudioSystem>().SetVolume(volume);
}
bool AudioListener::pause() {
  return HasCurrent() && CurrentEngine().System<AudioSystem>().paused();
}
void AudioListener::SetPause(bool paused) {
  if (HasCurrent()) CurrentEngine().System<AudioSystem>().SetPause(paused);
}

void AudioListener::OnEnable() {
  if (Engine* e = gameObject()->engine()) e->System<AudioSystem>().listeners_.push_back(this);
}

void AudioListener::OnDisable() {
  if (Engine* e = gameObject()->engine())
    if (auto* system = e->FindSystem<AudioSystem>()) std::erase(system->listeners_, this);
}

// --- AudioSystem -------------------------------------------------------------------------------------

AudioSystem::~AudioSystem() {
  // The backend is shared and may outlive this system, so its voices must be stopped here.
  if (backend_)
    for (const Voice& v : voices_) backend_->StopVoice(v.id);
}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  if (backend == backend_) return;
  if (backend_)
    for (const Voice& v : voices_) backend_->StopVoice(v.id);
  backend_ = std::move(backend);
  // Live voices carry on in the new backend from their current time. The sent_ values are kept up
  // to date even while there is no backend, so they describe the state it should start from.
  if (backend_)
    for (const Voice& v : voices_) {
      backend_->StartVoice(v.id, v.clip, v.time, v.sent_loop, v.sent_mix);
      if (v.sent_paused) backend_->PauseVoice(v.id, true);
    }
}

void AudioSystem::SetVolume(float volume) {
  volume_ = Unit(volume);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& resource_path) {
  // A null clip is cached too, so a path that failed is not tried again. The key is the text as
  // given: two spellings of one file make two entries.
  if (auto it = clips_.find(resource_path); it != clips_.end()) return it->second;
  std::filesystem::path file = resource_path;
  if (file.is_relative()) file = engine_.sceneCatalog().asset_dir / file;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  // When the size cannot be read, the load is still attempted, without streaming.
  const auto type =
      !ec && size > kStreamAboveBytes ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad;
  auto clip = AudioClip::Load(file, type);
  if (clip) clip->resource_path_ = resource_path;
  clips_[resource_path] = clip;
  return clip;
}

// `clip` must not be null; Play and PlayOneShot check it before calling.
int AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool one_shot,
                       float volume_scale, double offset) {
  if (voices_.size() >= kMaxVoices) {
    log::Warning("[AudioSystem] more than " + std::to_string(kMaxVoices) + " voices; the oldest (" +
                 voices_.front().clip->name() + ") is cut");
    // New voices go to the back and removal keeps the order, so the front is the oldest.
    Stop(voices_.front().id);
  }
  Voice v{};
  v.id = next_voice_++;
  v.source = &source;
  // `source` is a handle that shows when the component is gone. `owner` is only compared or handed
  // out, not dereferenced here.
  v.owner = &source;
  // Must come before the move below, which empties `clip`.
  v.time = std::clamp(offset, 0.0, clip->lengthSeconds());
  v.clip = std::move(clip);
  v.clock = engine_.time().unscaledTime;
  v.volume_scale = std::isfinite(volume_scale) ? std::max(0.0f, volume_scale) : 1.0f;
  v.one_shot = one_shot;
  v.sent_loop = !one_shot && source.loop;
  // MixOf reads volume_scale, so that has to be set by now.
  v.sent_mix = MixOf(v, source);
  v.sent_paused = EffectivelyPaused(v, source);
  if (backend_) {
    backend_->StartVoice(v.id, v.clip, v.time, v.sent_loop, v.sent_mix);
    if (v.sent_paused) backend_->PauseVoice(v.id, true);
  }
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::Stop(int id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  if (backend_) backend_->StopVoice(id);
  voices_.erase(it);
}

void AudioSystem::StopAllOf(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.owner != &source) return false;
    if (backend_) backend_->StopVoice(v.id);
    return true;
  });
}

// Changes the voice's own flag only. EndFrame notices the difference from sent_paused and tells
// the backend.
void AudioSystem::PauseAllOf(const AudioSource& source, bool paused) {
  for (Voice& v : voices_)
    if (v.owner == &source) v.paused = paused;
}

// Looks at the voice's own flag, so a voice held by the listener-wide pause still counts as
// running.
bool AudioSystem::AnyRunning(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.owner == &source && !v.paused; });
}

AudioSystem::Voice* AudioSystem::Find(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(int id) const {
  return const_cast<AudioSystem*>(this)->Find(id);
}

void AudioSystem::Seek(int id, double seconds) {
  Voice* v = Find(id);
  if (!v) return;
  v->time = seconds;
  if (backend_) backend_->SeekVoice(id, seconds);
}

bool AudioSystem::EffectivelyPaused(const Voice& v, const AudioSource& s) const {
  return v.paused || (paused_ && !s.ignoreListenerPause);
}

VoiceMix AudioSystem::MixOf(const Voice& v, const AudioSource& s) const {
  float gain3d = 1, pan3d = 0;
  // Without a listener the gain stays 1 and the pan 0, so a fully spatial sound plays centred and
  // without falloff.
  if (const AudioListener* l = listener()) {
    const Vec3 offset = s.transform()->position() - l->transform()->position();
    const float distance = glm::length(offset);
    const float near_end = std::isfinite(s.minDistance) ? std::max(0.01f, s.minDistance) : 1.0f;
    // Keeping far_end at or above near_end means the linear branch divides only when the distance
    // lies strictly between them, so never by zero.
    const float far_end = std::isfinite(s.maxDistance) ? std::max(near_end, s.maxDistance) : near_end;
    if (distance > near_end) {
      // With near 1 and far 5, a distance of 3 gives 1/3 logarithmic and 1 - 2/4 = 0.5 linear.
      // Past 5, logarithmic stays at 1/5 while linear is silent.
      if (s.rolloffMode == AudioRolloffMode::Logarithmic)
        gain3d = near_end / std::min(distance, far_end);
      else
        gain3d = distance >= far_end ? 0.0f : 1.0f - (distance - near_end) / (far_end - near_end);
    }
    // Almost on top of the listener there is no usable direction, so the pan stays centred.
    if (distance > 1e-4f)
      pan3d = std::clamp(glm::dot(offset / distance, l->transform()->right()), -1.0f, 1.0f);
  }
  const float blend = Unit(s.spatialBlend);
  const float pan2d = std::isfinite(s.panStereo) ? std::clamp(s.panStereo, -1.0f, 1.0f) : 0.0f;
  VoiceMix mix;
  // The blend moves the gain from 1 towards gain3d: 0.2 at blend 0.5 gives 0.6. The product is
  // clamped again because volume_scale may exceed 1; volume 0.5 with scale 2 plays at 1.
  mix.volume =
      s.mute || mute_ ? 0.0f : Unit(Unit(s.volume) * v.volume_scale * (1 + (gain3d - 1) * blend) * volume_);
  mix.pan = pan2d + (pan3d - pan2d) * blend;
  mix.pitch = Pitch(s.pitch);
  return mix;
}

void AudioSystem::EndFrame() {
  const double now = engine_.time().unscaledTime;
  auto ended = [&](Voice& v) {
    AudioSource* s = v.source.Get();
    // A voice whose source has been destroyed ends here.
    if (!s) return true;
    // Time since the voice was last advanced, not the frame's delta: a voice started during this
    // frame has heard none of it yet, one started between frames has heard all of it.
    const double elapsed = std::max(0.0, now - v.clock);
    // Moved on even while paused, so the paused time is not added in one jump on resuming.
    v.clock = now;
    const bool paused = EffectivelyPaused(v, *s);
    if (!paused) v.time += elapsed * Pitch(s->pitch);
    const double length = v.clip->lengthSeconds();
    const bool loop = !v.one_shot && s->loop;
    if (v.time >= length) {
      // A clip of no length ends even when looping, since fmod by zero has no usable result.
      if (!loop || length <= 0) return true;
      // Keeps the overshoot: 10.3 in a 10-second clip goes on from 0.3, so loops do not drift. The
      // backend gets no seek for it.
      v.time = std::fmod(v.time, length);
    }
    const VoiceMix mix = MixOf(v, *s);
    if (backend_) {
      if (paused != v.sent_paused) backend_->PauseVoice(v.id, paused);
      if (loop != v.sent_loop) backend_->SetVoiceLoop(v.id, loop);
      if (!(mix == v.sent_mix)) backend_->SetVoiceMix(v.id, mix);
    }
    v.sent_paused = paused;
    v.sent_loop = loop;
    v.sent_mix = mix;
    return false;
  };
  std::erase_if(voices_, [&](Voice& v) {
    if (!ended(v)) return false;
    if (backend_) backend_->StopVoice(v.id);
    return true;
  });
}

// A snapshot with the mix as last sent; the paused value is the voice's own flag, without the
// listener-wide pause.
std::vector<AudioSystem::VoiceInfo> AudioSystem::Voices() const {
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (const Voice& v : voices_)
    out.push_back({v.id, v.owner, v.clip, v.time, v.sent_loop, v.one_shot, v.paused, v.sent_mix});
  return out;
}

// --- Scene files -------------------------------------------------------------------------------------

std::string FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v,
                                                         ReadContext&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected a sound path under assets, got " + JsonKind(j);
  const std::string path = j.get<std::string>();
  // Through the engine, equal paths share one cached clip; without one, each read loads its own. A
  // null result is not reported as a read error.
  v = HasCurrent() ? CurrentEngine().System<AudioSystem>().LoadClip(path) : AudioClip::Load(path);
  return {};
}

// Clips made in code have no file to name, so a copy of an object playing one goes without it.
Json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& v, WriteContext&) {
  if (!v) return nullptr;
  // The text the clip was loaded by comes first, so reading it back finds the same cache entry.
  // The file path serves clips loaded outside the cache.
  if (!v->resourcePath().empty()) return v->resourcePath();
  if (!v->path().empty()) return v->path().string();
  return nullptr;
}

void RegisterAudioTypes(Registry& r) {
  r.Add<AudioSource>("AudioSource");
  r.Add<AudioListener>("AudioListener");
}

}  // namespace platform
