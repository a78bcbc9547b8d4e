#pragma once
// The keypad safe behind the living-room painting: taken up, its keys type a four-digit code; the
// right one opens it (the bolt turns, then the door), a wrong one shows in red for a second and
// clears. Once open, a click swings its door. Its record says whether it is open, and a new launch
// opens it again as the skip does.
//
// The open state reaches the record when the door has finished opening as well as at each click:
// saved only at the clicks, a safe opened and then left would be found shut at the next launch.

#include <string>

#include "core/display_text.h"
#include "items/closeup/close_up_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class SafeObject : public CloseUpObject {
 public:
  static constexpr size_t kCodeLength = 4;

  std::string _password;
  std::string _passwordInput;
  platform::Handle<platform::Transform> _rotation;      // the door
  platform::Handle<platform::Transform> _lockRotation;  // the bolt
  platform::Handle<DisplayText> _passwordText;
  platform::Vec3 _offSet{0, 0, 0};
  float _offSetDistance = 0;
  float _offSetHieght = 0;
  bool _isOpen = false;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_password", &SafeObject::_password);
    f.Field("_rotation", &SafeObject::_rotation);
    f.Field("_lockRotation", &SafeObject::_lockRotation);
    f.Field("_passwordText", &SafeObject::_passwordText);
    f.Field("_offSet", &SafeObject::_offSet);
    f.Field("_offSetDistance", &SafeObject::_offSetDistance);
    f.Field("_offSetHieght", &SafeObject::_offSetHieght);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  void Update() override;
  void JustLooksOnExitButton() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 /*movement*/) override {}
  // Element 2 "true": opens itself as on the skip.
  void ImportData(const TextList& msg) override;

  void Clear();
  std::string Display() const;

 private:
  void Show(const std::string& text);
  void Skip(bool save);
  void OpenSequence();
  void Save();
};

}  // namespace sneakout
