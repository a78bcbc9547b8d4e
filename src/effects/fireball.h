#pragma once
// A flying spark or fireball: it travels along its own forward for a set distance, hangs on for two
// seconds (what trails behind it dies away) and is gone.

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace sneakout {

class Fireball : public platform::Component {
 public:
  float Speed = 10;
  float Distance = 20;

  template <class F>
  static void Reflect(F& f) {
    f.Field("Speed", &Fireball::Speed);
    f.Field("Distance", &Fireball::Distance);
  }

  void Start() override;

 private:
  platform::Routine Fly();
};

}  // namespace sneakout
