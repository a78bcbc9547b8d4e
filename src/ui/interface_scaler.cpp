#include "ui/interface_scaler.h"

#include "core/access_options.h"
#include "platform/engine.h"

namespace sneakout {

void InterfaceScaler::Update() {
  platform::GameEngine& engine = platform::Current();
  const int scene = engine.activeSceneIndex();
  const int percent = AccessOptions::InterfaceScalePercent();
  if (scene == scene_ && percent == percent_) return;
  if (scene != scene_) {
    scaled_.clear();
    scene_ = scene;
    // The scene's canvases as their file laid them out; a copy made later (none is) would be missed.
    for (platform::CanvasScaler* scaler : engine.FindObjectsOfType<platform::CanvasScaler>(true))
      if (scaler->gameObject()->name() != kUnscaledCanvas)
        scaled_.push_back({scaler, scaler->referenceResolution});
  }
  percent_ = percent;
  Apply();
}

void InterfaceScaler::Apply() {
  const float scale = static_cast<float>(AccessOptions::InterfaceScalePercent()) / 100.0f;
  // A smaller reference screen makes everything on it larger.
  for (const Scaled& s : scaled_)
    if (platform::CanvasScaler* scaler = s.scaler.Get()) scaler->referenceResolution = s.reference / scale;
}

}  // namespace sneakout
