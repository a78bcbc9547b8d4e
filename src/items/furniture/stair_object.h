#pragma once
// The attic stair in the hall: let down (the hatch slides away and the ladder shows) or drawn up
// again. The kitchen painting drives it; it takes no clicks of its own.

#include "platform/object.h"

namespace sneakout {

class StairObject : public platform::Component {
 public:
  platform::Handle<platform::GameObject> _stairTransform;  // the ladder, shown while let down
  platform::Handle<platform::Transform> _stairMove;        // the hatch that slides

  template <class F>
  static void Reflect(F& f) {
    f.Field("_stairTransform", &StairObject::_stairTransform);
    f.Field("_stairMove", &StairObject::_stairMove);
  }

  void StairEnable();
  void StairDisable();
};

}  // namespace sneakout
