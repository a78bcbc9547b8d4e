#pragma once
// A balloon bobbing in the air: it drifts about where it stood on its first frame, up to moveRange
// along each axis, on smooth noise so that it never jumps.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class BalloonMovement : public platform::Component {
 public:
  float moveRange = 2;
  float moveSpeed = 1;
  platform::Vec3 initialPosition{0, 0, 0};  // its position on its first frame
  platform::Vec3 randomOffset{0, 0, 0};     // drawn on its first frame, each in [0, 10)

  template <class F>
  static void Reflect(F& f) {
    f.Field("moveRange", &BalloonMovement::moveRange);
    f.Field("moveSpeed", &BalloonMovement::moveSpeed);
  }

  void Start() override;
  void Update() override;
};

}  // namespace sneakout
