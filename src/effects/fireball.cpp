#include "effects/fireball.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace sneakout {
namespace {

constexpr float kFireballLingerSeconds = 2;

}  // namespace

void Fireball::Start() { platform::StartRoutine(this, Fly()); }

platform::Routine Fireball::Fly() {
  platform::GameEngine& engine = platform::Current();
  float travelled = 0;
  // The last step stops at the distance, so where it ends does not hang on the frame rate.
  while (travelled < Distance) {
    const float step = std::min(std::fabs(Speed) * engine.time().deltaTime, Distance - travelled);
    transform()->SetPosition(transform()->position() + transform()->forward() * (Speed < 0 ? -step : step));
    travelled += step;
    if (travelled >= Distance) break;
    co_await platform::NextFrame();
  }
  co_await platform::WaitSeconds(kFireballLingerSeconds);
  engine.Destroy(gameObject());
}

}  // namespace sneakout
