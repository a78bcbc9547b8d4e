#pragma once
// The player's eyes: turns the look input into camera pitch and body yaw, or, given a look target,
// turns camera and body towards it (caught by a parent, the mission auto-walk). Every frame it also
// puts the centre anchor in front of the camera, where held objects go.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class CameraShakeOnMove;

class CameraLook : public platform::Component {
 public:
  float xMove = 0;      // this frame's yaw change, degrees
  float yMove = 0;      // this frame's pitch change, degrees
  float xRotation = 0;  // camera pitch, degrees; within -85..85 while looking by hand
  platform::Handle<platform::Transform> _Rotation;  // the body that yaws
  platform::Handle<CameraShakeOnMove> _CameraShakeOnMove;
  // The look input, pixels the finger moved this frame; the player controller writes it.
  platform::Vec2 LockAxis{0, 0};
  float _Sensivity = 10;
  float _MinSensivety = 0.5f;  // smaller yaw changes in a frame are dropped
  float rotationSpeed = 5;
  platform::Handle<platform::Transform> _viewCenter;  // look target; none while looking by hand
  float _distanceCenter = 2;  // how far in front of the camera the centre anchor goes

  template <class F>
  static void Reflect(F& f) {
    f.Field("_Rotation", &CameraLook::_Rotation);
    f.Field("_CameraShakeOnMove", &CameraLook::_CameraShakeOnMove);
    f.Field("_Sensivity", &CameraLook::_Sensivity);
    f.Field("_MinSensivety", &CameraLook::_MinSensivety);
    f.Field("rotationSpeed", &CameraLook::rotationSpeed);
    f.Field("_distanceCenter", &CameraLook::_distanceCenter);
  }

  void Update() override;

 private:
  void LookByHand(float t);
  void LookAtTarget(const platform::Transform& target, float t);
  void PlaceCenter();
};

}  // namespace sneakout
