#pragma once
// The four-wheel padlock on the medicine cabinet. Taken up, each wheel turns while a finger (or the
// mouse) drags on it, to the side of where the drag started, and snaps to the nearest of its ten
// digits when let go; the mouse wheel, or the up and down arrows for the wheel touched last, turn a
// wheel by one digit. The right digits open it, and the cabinet with it.

#include <string>
#include <vector>

#include "items/closeup/close_up_object.h"
#include "items/furniture/cabinet_lock.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace sneakout {

class PadlockObject : public CloseUpObject, public ICabinetLock {
 public:
  static constexpr int kDigitAngle = 36;

  bool _isLock = true;
  std::vector<platform::Handle<platform::Transform>> _gears;  // the wheels, first wheel first
  std::string _requirePassword = "5930";  // a second code the lock carries; nothing compares it
  std::string _requirePasswordConvert = "7049";  // the opening code as wheel digits
  platform::Handle<platform::Transform> _gearSelected;
  platform::Vec2 _touchLastPosition{0, 0};  // where the drag started; (0, 0) not yet known

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &PadlockObject::_distanceFromCamera);
    f.Field("_rotationSpeed", &PadlockObject::_rotationSpeed);
    f.Field("_gears", &PadlockObject::_gears);
    f.Field("_requirePassword", &PadlockObject::_requirePassword);
    f.Field("_requirePasswordConvert", &PadlockObject::_requirePasswordConvert);
  }

  PadlockObject() { _rotationSpeed = 100; }

  bool IsLocked() const override { return _isLock; }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  void Update() override;
  void JustLooksOnExitButton() override;
  // Its wheels turn with the drag; the lock itself is held still.
  void JustLooksOnJoyStickRotationed(platform::Vec2 /*movement*/) override {}
  // Element 2 "Open": unlocked (the wheels keep their pose).
  void ImportData(const TextList& msg) override;
  void OnDestroy() override;

  void Skip();
  void OnTouchBegan(const platform::RaycastHit& hit);
  void OnTouchDrag(platform::Vec2 position);
  void OnTouchEnded(platform::Vec2 position);
  // The digit wheel `index` shows, as text ("0".."9").
  std::string getPassFromIndex(int index) const;
  static int FindNearestMultipleOf36(int a);

 private:
  void Subscribe(bool on);
  void Snap(platform::Transform* gear, float angle, float seconds);
  void Test();
  void TurnByKeys();
  void LeaveView();
  bool subscribed_ = false;
  platform::Handle<platform::Transform> key_gear_;  // the wheel the keys turn
};

}  // namespace sneakout
