/*
 * Takes the light and its starting intensity once in Awake; each Update works from that base, so
 * changes never add up.
 */
#include "effects/light_flicker.h"

#include <algorithm>

#include "effects/effect_random.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace sneakout {

void LightFlicker::Awake() {
  lightComp = GetComponent<platform::Light>();
  if (platform::Light* light = lightComp.Get()) baseIntensity = light->intensity;
}

void LightFlicker::Update() {
  if (!flicker) return;
  platform::Light* light = lightComp.Get();
  if (!light) return;
  platform::GameEngine& engine = platform::Current();
  const float seed = EffectRandom::Of(engine).Range(0.0f, 1000.0f);
  // With a base of 2 and a flicker of 0.5, noise of 0.4 gives 1.5 + 0.2 = 1.7.
  const float n = std::clamp(platform::PerlinNoise(seed, static_cast<float>(engine.time().time)), 0.0f, 1.0f);
  light->intensity = (baseIntensity - flickerIntensity) + n * flickerIntensity;
}

}  // namespace sneakout
