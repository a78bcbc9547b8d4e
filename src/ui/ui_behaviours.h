#pragma once
// Three small behaviours that buttons and decorations across the game's screens carry: scripted scale
// and bobbing animations (DWAnimation), a button that cannot be pressed twice within half a second
// (AntiSpamClick), and a click sound on press (SoundButton).

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace sneakout {

enum class DWAnimtionType { Scale = 0, LoopScale = 1, LoopHorizontal = 2, LoopVertical = 3, MoveVerticalToCenter = 4 };

inline std::span<const platform::EnumEntry<DWAnimtionType>> EnumTable(DWAnimtionType) {
  static constexpr platform::EnumEntry<DWAnimtionType> kTable[] = {
      {DWAnimtionType::Scale, "Scale"},
      {DWAnimtionType::LoopScale, "LoopScale"},
      {DWAnimtionType::LoopHorizontal, "LoopHorizontal"},
      {DWAnimtionType::LoopVertical, "LoopVertical"},
      {DWAnimtionType::MoveVerticalToCenter, "MoveVerticalToCenter"}};
  return kTable;
}

// Plays its list in order on its first frame, 0.1 s apart; a looping type never ends, so it is the
// last one played. The names of the two bobbing types are the designers' and swapped: LoopHorizontal
// bobs up and down, LoopVertical side to side.
class DWAnimation : public platform::Component {
 public:
  std::vector<DWAnimtionType> dWAnimtionTypes;
  platform::Vec3 _originalScale{1, 1, 1};
  platform::Vec3 _toScale{1, 1, 1};
  float maxY = 0, minY = 0, maxX = 0, minX = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("dWAnimtionTypes", &DWAnimation::dWAnimtionTypes);
  }

  void Start() override;
  void PlayAnimation(DWAnimtionType type, std::function<void()> callBack);

 private:
  platform::Routine PlayAll();
  bool bob_limits_set_ = false;
};

// A press switches the button off for just over `time` seconds.
class AntiSpamClick : public platform::Component {
 public:
  platform::Handle<platform::Button> button;
  float time = 0.5f;
  float timer = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("time", &AntiSpamClick::time);
  }

  void Start() override;
  void Update() override;
};

// Its clip once on the sound manager's normal source when a finger lands on it.
class SoundButton : public platform::Component, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
 public:
  std::shared_ptr<platform::AudioClip> _audio;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_audio", &SoundButton::_audio);
  }

  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnPointerUp(const platform::PointerEventData& e) override;
};

}  // namespace sneakout
