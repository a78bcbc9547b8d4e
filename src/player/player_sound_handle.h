#pragma once
// The boy's voice: a few lines he says to himself, and his cry when a parent strikes. They play on
// a source of their own, over whatever else plays, so his footsteps never cut a line short.

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class PlayerSoundHandle : public platform::Component {
 public:
  // By index: 0 the crouch line, 2 a task opened, 3 the bedroom line, 4 a task completed (1 unused).
  std::vector<std::shared_ptr<platform::AudioClip>> _clips;
  platform::Handle<platform::AudioSource> _audioSource;
  std::shared_ptr<platform::AudioClip> _clipSlap;  // the cry when caught

  template <class F>
  static void Reflect(F& f) {
    f.Field("_clips", &PlayerSoundHandle::_clips);
    f.Field("_audioSource", &PlayerSoundHandle::_audioSource);
    f.Field("_clipSlap", &PlayerSoundHandle::_clipSlap);
  }

  void PlayStoopSound() { PlayLine(kStoopLine); }
  void PlayOpenQuestSound() { PlayLine(kOpenQuestLine); }
  void PlayBedRoomSound() { PlayLine(kBedRoomLine); }
  void PlayCompleteQuestSound() { PlayLine(kCompleteQuestLine); }
  void PlaySlapSound() { Play(_clipSlap); }

 private:
  static constexpr size_t kStoopLine = 0;
  static constexpr size_t kOpenQuestLine = 2;
  static constexpr size_t kBedRoomLine = 3;
  static constexpr size_t kCompleteQuestLine = 4;

  void PlayLine(size_t index);
  void Play(const std::shared_ptr<platform::AudioClip>& clip);
};

}  // namespace sneakout
