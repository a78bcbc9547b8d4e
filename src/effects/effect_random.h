#pragma once
// The random numbers of the decoration. Fires, balloons and flickering lights draw every frame; from
// the engine's generator they would shift every draw the game rules make after them (a parent's
// route, a chore), so a run's course would hang on which lamps happen to be in view. They draw from
// a stream of their own instead, seeded once, just as reproducible.

#include <cstdint>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/random.h"

namespace sneakout {

class EffectRandom : public platform::EngineSystem {
 public:
  static constexpr uint64_t kSeed = 0x5EEDF12Eu;
  explicit EffectRandom(platform::Engine&) : random(kSeed) {}

  static platform::Random& Of(platform::GameEngine& engine) { return engine.System<EffectRandom>().random; }

  // A point inside the sphere of radius 1 about the origin, every point as likely.
  static platform::Vec3 InsideUnitSphere(platform::Random& r) {
    for (;;) {
      const platform::Vec3 p(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
      if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
  }

  platform::Random random;
};

}  // namespace sneakout
