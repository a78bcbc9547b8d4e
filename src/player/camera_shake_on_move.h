#pragma once
// The head bob: while the body moves, the camera sways from side to side; when the posture changes,
// it glides to the new eye height. Also the blow of a parent's strike (ShakeCamera).

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class PlayerHandle;

class CameraShakeOnMove : public platform::Component {
 public:
  platform::Handle<platform::Transform> character;  // not used
  platform::Handle<platform::Transform> cameraTransform;
  float shakeMagnitude = 0.1f;
  float shakeFrequency = 5;
  platform::Vec3 initialCameraPosition{0, 0, 0};  // the camera's local position on the first frame
  float shakeTimer = 0;
  platform::Handle<PlayerHandle> _player;
  bool isChangePosition = false;  // the camera is gliding to a new eye height
  bool isShakePosition = false;   // a strike's shake is running
  float duration = 0.5f;
  float strength = 1;
  int vibrato = 10;
  float randomness = 90;
  float _cameraChangePositionTimer = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("character", &CameraShakeOnMove::character);
    f.Field("cameraTransform", &CameraShakeOnMove::cameraTransform);
    f.Field("shakeMagnitude", &CameraShakeOnMove::shakeMagnitude);
    f.Field("shakeFrequency", &CameraShakeOnMove::shakeFrequency);
    f.Field("duration", &CameraShakeOnMove::duration);
    f.Field("strength", &CameraShakeOnMove::strength);
    f.Field("vibrato", &CameraShakeOnMove::vibrato);
    f.Field("randomness", &CameraShakeOnMove::randomness);
  }

  void ShakeCamera();

  void Start() override;
  void Update() override;

 private:
  // True when the camera had to glide to height `h` instead of bobbing.
  bool GlideToHeight(platform::Transform& camera, float h);
};

}  // namespace sneakout
