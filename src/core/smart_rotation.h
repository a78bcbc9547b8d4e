#pragma once
// A spinner placed in scenes.

#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class SmartRotation : public platform::Component {
 public:
  float speed = -45;
  bool IsActive = false;
  platform::Vec3 directionRotation{0, 0, 2};

  template <class F>
  static void Reflect(F& f) {
    f.Field("speed", &SmartRotation::speed);
    f.Field("IsActive", &SmartRotation::IsActive);
    f.Field("directionRotation", &SmartRotation::directionRotation);
  }

  // Starts the spin from the rest rotation.
  void Init();
  void Update() override;
};

}  // namespace sneakout
