#pragma once
// A light that will not burn steady: every frame its intensity is drawn from noise, between
// baseIntensity - flickerIntensity and baseIntensity. With flicker off it keeps the last intensity.

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class LightFlicker : public platform::Component {
 public:
  bool flicker = true;
  float flickerIntensity = 0.5f;
  float baseIntensity = 0;                         // the light's intensity when the component is created
  platform::Handle<platform::Light> lightComp;    // the light on its object

  template <class F>
  static void Reflect(F& f) {
    f.Field("flicker", &LightFlicker::flicker);
    f.Field("flickerIntensity", &LightFlicker::flickerIntensity);
  }

  void Awake() override;
  void Update() override;
};

}  // namespace sneakout
