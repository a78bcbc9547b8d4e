#pragma once
// Carries its object sideways (along its own right-hand side) and, while automation is on, hands it
// back to the template pool every `timer` seconds: a short-lived copy the pool gave out goes home by
// itself.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class MoveForward : public platform::Component {
 public:
  float speed = 5;
  platform::Vec3 direction{0, 0, 1};  // kept for designers; the move runs along the right-hand side
  bool automation = true;
  float time = 0;
  float timer = 0.5f;

  template <class F>
  static void Reflect(F& f) {
    f.Field("speed", &MoveForward::speed);
    f.Field("direction", &MoveForward::direction);
    f.Field("automation", &MoveForward::automation);
    f.Field("time", &MoveForward::time);
    f.Field("timer", &MoveForward::timer);
  }

  void Update() override;
};

}  // namespace sneakout
