#pragma once
// The living-room phone: taken up, its keys dial; five characters dial by themselves, the green key
// at any time. The right number (the pizza service's) calls the pizza, which the father goes to the
// door for once it comes; a wrong one says so and puts the phone down a second later.

#include <string>

#include "core/display_text.h"
#include "items/closeup/close_up_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sneakout {

class PhoneObject : public CloseUpObject {
 public:
  static constexpr size_t kDialLength = 5;
  static constexpr const char* kCalling = "CALLING";  // the display, once the right number is dialled

  platform::Vec3 _rotationOffset{0, 0, 0};  // kept for the scene data; nothing reads it
  platform::Handle<DisplayText> _textNumberPhone;
  float _pizzaAfter = 0;  // seconds from the call until the pizza comes
  std::string _require;   // the number to dial

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &PhoneObject::_distanceFromCamera);
    f.Field("_rotationOffset", &PhoneObject::_rotationOffset);
    f.Field("_textNumberPhone", &PhoneObject::_textNumberPhone);
    f.Field("_pizzaAfter", &PhoneObject::_pizzaAfter);
    f.Field("_require", &PhoneObject::_require);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  void Update() override;
  void JustLooksOnExitButton() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 /*movement*/) override {}

  void CallPress();
  std::string Display() const;

 private:
  void Show(const std::string& text);
  void SetHandsetCollider(bool enabled);
  // Replaces the pending delayed call.
  void Later(float seconds, std::function<void()> call);

  platform::Tween _tweenRing;
};

}  // namespace sneakout
