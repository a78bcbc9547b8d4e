/*
 * Start records the centre and draws three offsets; Update then recomputes the position from that
 * centre, so drift never accumulates, but moves made elsewhere are overwritten.
 */
#include "effects/balloon_movement.h"

#include <cmath>

#include "effects/effect_random.h"
#include "platform/engine.h"

namespace sneakout {
namespace {

// [0, 10): the generator's range includes its top.
float BalloonOffset(platform::Random& random) {
  const float v = random.Range(0.0f, 10.0f);
  // An exact 10 becomes the largest float below it.
  return v >= 10.0f ? std::nextafter(10.0f, 0.0f) : v;
}

}  // namespace

void BalloonMovement::Start() {
  initialPosition = transform()->position();
  platform::Random& random = EffectRandom::Of(platform::Current());
  randomOffset.x = BalloonOffset(random);
  randomOffset.y = BalloonOffset(random);
  randomOffset.z = BalloonOffset(random);
}

void BalloonMovement::Update() {
  const float t = static_cast<float>(platform::Current().time().time) * moveSpeed;
  // Noise of about 0..1 is mapped to about -1..1: 0.75 gives 0.5, one unit at moveRange 2.
  // Separate rows and offsets keep the axes from moving together.
  const platform::Vec3 drift(2 * (platform::PerlinNoise(t + randomOffset.x, 0) - 0.5f),
                             2 * (platform::PerlinNoise(t + randomOffset.y, 1) - 0.5f),
                             2 * (platform::PerlinNoise(t + randomOffset.z, 2) - 0.5f));
  transform()->SetPosition(initialPosition + moveRange * drift);
}

}  // namespace sneakout
