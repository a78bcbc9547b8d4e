/*
 * Runs one endless routine, begun in Start, that spawns and then waits. Templates and Delay are
 * read afresh on each pass, so a change counts from the next one.
 */
#include "effects/spawn_fireballs.h"

#include "effects/effect_random.h"
#include "platform/engine.h"

namespace sneakout {

void SpawnFireballs::Start() { platform::StartRoutine(this, SpawnForever()); }

platform::Routine SpawnFireballs::SpawnForever() {
  platform::GameEngine& engine = platform::Current();
  for (;;) {
    // An empty list skips the spawn but still reaches the wait, so the loop cannot spin within a
    // frame.
    if (!FireballTemplates.empty()) {
      platform::Random& random = EffectRandom::Of(engine);
      const int pick = random.Range(0, static_cast<int>(FireballTemplates.size()));
      const platform::Vec3 at = transform()->position() + EffectRandom::InsideUnitSphere(random);
      if (const auto& prefab = FireballTemplates[static_cast<size_t>(pick)])
        engine.Instantiate(*prefab, at, transform()->rotation(), transform());
    }
    // A delay of nothing would send one every frame, not a flood within one frame.
    if (Delay > 0)
      co_await platform::WaitSeconds(Delay);
    else
      co_await platform::NextFrame();
  }
}

}  // namespace sneakout
