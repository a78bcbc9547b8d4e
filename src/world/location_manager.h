#pragma once
// Which route each parent walks next. The routes are the children of `MotherWay` and `FatherWay`
// (each a line of points, point 0 at home); the choice follows the game phase of GameManager (how far
// the boy has got) and, for the father, the mode: in Normal he stays on his sofa.
//
// None means the parent gets no route and stays where he is.

#include "core/mono_singleton.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class LocationManager : public MonoSingleton<LocationManager> {
 public:
  platform::Handle<platform::Transform> FatherWay;
  platform::Handle<platform::Transform> MotherWay;
  bool _isMotherMoveToDog = false;  // the mother has been sent to the dog with its bowl; once a scene

  template <class F>
  static void Reflect(F& f) {
    f.Field("FatherWay", &LocationManager::FatherWay);
    f.Field("MotherWay", &LocationManager::MotherWay);
  }

  // None in Normal and before the garage phase; "2" in the garage phase, the route at index 2 after
  // the stair is down.
  platform::Transform* getFatherWay() const;
  platform::Transform* getFatherWayPizza() const;
  // None before the locked-room phase; "4" in it; any of the first five in the garage phase; after the
  // stair is down "7" first (the bowl to the dog), then any route but the last (the pizza route).
  platform::Transform* getMotherWay();
  platform::Transform* getMotherPizzaWay() const;
  int getMotherNumberWay() const;
};

}  // namespace sneakout
