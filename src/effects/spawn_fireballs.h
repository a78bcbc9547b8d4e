#pragma once
// Sends off a copy of one of its fireball templates, picked at random, every Delay seconds: from a
// random point within one unit of itself, turned as it is, as its own child.

#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace platform {
struct Prefab;
}

namespace sneakout {

class SpawnFireballs : public platform::Component {
 public:
  std::vector<std::shared_ptr<const platform::Prefab>> FireballTemplates;
  float Delay = 2;

  template <class F>
  static void Reflect(F& f) {
    f.Field("FireballTemplates", &SpawnFireballs::FireballTemplates);
    f.Field("Delay", &SpawnFireballs::Delay);
  }

  void Start() override;

 private:
  platform::Routine SpawnForever();
};

}  // namespace sneakout
