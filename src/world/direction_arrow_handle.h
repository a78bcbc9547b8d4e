#pragma once
// A direction arrow on the floor that shows Tom the way: once he comes within 3 units of it, it has
// done its work and hides for good.
//
// The distance is taken from the arrow object's own position to his body's, whose origin is at his
// eyes: the house stands each arrow's object at his eye height with its shape on the floor below, so
// the 3 units are measured across the floor.

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class DirectionArrowHandle : public platform::Component {
 public:
  static constexpr float kHideDistance = 3;

  template <class F>
  static void Reflect(F&) {}

  void Update() override;
};

}  // namespace sneakout
