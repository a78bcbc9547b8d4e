#pragma once
// The pendulum clock in the study. Its hands are set in the close-up view, ten minutes a press of the
// change buttons; at half past seven (either half of the day) it rings, its compartment's cover slides
// down and the garage key behind it lights up. A solved clock ignores clicks. Saved as
// [name, "Pendulum", "Open"] once solved.

#include "items/carried/carried_items.h"
#include "items/core/dynamic_item_core.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class PendulumObject : public DynamicItemCore {
 public:
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  platform::Vec3 _offSet{0, 0, 0};
  float _distanceFromCamera = 2;  // not used: the view places it by the two offsets below
  float _offSetDistance = 0;
  float _offSetHieght = 0;
  float _timeHour = 0;
  float _timeMinute = 0;
  float _angleWithMinute = 0;  // degrees of the minute hand per minute
  float _angleWithHour = 0;    // degrees of the hour hand per minute
  platform::Handle<platform::Transform> _rotationHour;
  platform::Handle<platform::Transform> _rotationMinute;
  platform::Handle<platform::Transform> _door;  // the compartment's cover
  platform::Handle<KeyAndTagObject> _keyObject;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_offSet", &PendulumObject::_offSet);
    f.Field("_distanceFromCamera", &PendulumObject::_distanceFromCamera);
    f.Field("_offSetDistance", &PendulumObject::_offSetDistance);
    f.Field("_offSetHieght", &PendulumObject::_offSetHieght);
    f.Field("_angleWithMinute", &PendulumObject::_angleWithMinute);
    f.Field("_angleWithHour", &PendulumObject::_angleWithHour);
    f.Field("_rotationHour", &PendulumObject::_rotationHour);
    f.Field("_rotationMinute", &PendulumObject::_rotationMinute);
    f.Field("_door", &PendulumObject::_door);
    f.Field("_keyObject", &PendulumObject::_keyObject);
  }

  static constexpr float kStepMinutes = 10;

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // "Skip" sets half past seven; "BackButton" and "NextButton" step ten minutes back or on.
  void OnSceneButton(const std::string& msg) override;
  void Skip();
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void Update() override;
  // Element 2 "Open": set to half past seven with the compartment open.
  void ImportData(const TextList& msg) override;

  // The hands turned to the time in 0.3 s.
  void caculateTimeToRotation();
  // At half past seven: the ring, the compartment opened and the record saved.
  void checkingTimeWithQuest();
  bool ShowsHalfPastSeven() const;

 private:
  void OpenCompartment();
};

}  // namespace sneakout
