#pragma once
// The things Tom lifts up only to look at them: the pictures and pills (ViewObject), his alarm clock
// (set to half past seven), his birthday card (his computer's password), the puzzle cube, and the TV
// remote. Each is held in front of the camera while viewed, turned with the look drag, and glides back
// to where it lay when the view is left.

#include <string>

#include "items/closeup/close_up_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class ViewObject : public CloseUpObject {
 public:
  std::string firebase_message;  // its analytics id
  float _offsetYFromCamera = 1;  // how far above the view's centre it is held
  platform::Vec3 _rotationFromCamera{0, 0, 0};  // kept for the scene data; nothing reads it

  template <class F>
  static void Reflect(F& f) {
    CloseUpObject::Reflect(f);
    f.Field("_ObjectID", &ViewObject::_ObjectID);
    f.Field("firebase_message", &ViewObject::firebase_message);
    f.Field("_offsetYFromCamera", &ViewObject::_offsetYFromCamera);
    f.Field("_rotationFromCamera", &ViewObject::_rotationFromCamera);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
};

class AlarmObject : public CloseUpObject {
 public:
  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
  // Its parts take taps again once it is on its way home.
  void JustLooksOnExitButton() override;
};

class PaperObject : public HandledObject {
 public:
  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
};

// The cube turns once for each change of the look drag, not for as long as the drag is held.
class RubixObject : public CloseUpObject {
 public:
  bool _isRotation = false;
  float _rotationOffset = 0;

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 movement) override;
};

// Held with its buttons lit (its second child) and turned to face Tom; the look drag does not turn it.
class TVRemoteObject : public HandledObject {
 public:
  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &TVRemoteObject::_distanceFromCamera);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
  void JustLooksOnExitButton() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 /*movement*/) override {}

 private:
  platform::GameObject* LitButtons() const;
};

// The TV knows its remote; it has no behaviour of its own.
class TVObject : public platform::Component {
 public:
  platform::Handle<TVRemoteObject> _remoteObject;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_remoteObject", &TVObject::_remoteObject);
  }
};

}  // namespace sneakout
