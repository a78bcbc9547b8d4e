/*
 * Divides the canvas scaler's reference resolution by the chosen percentage whenever that
 * percentage changes.
 */
#include "ui/interface_scaler.h"

#include "core/access_options.h"
#include "platform/log.h"

namespace sneakout {

void InterfaceScaler::Awake() {
  // Kept unscaled, so each change starts from it and not from the last result: at 150 %, 1920 by
  // 1080 becomes 1280 by 720.
  if (const auto* scaler = GetComponent<platform::CanvasScaler>())
    reference_ = scaler->referenceResolution;
  else
    platform::log::Warning("[InterfaceScaler] " + gameObject()->name() + " has no CanvasScaler");
}

void InterfaceScaler::Update() {
  const int percent = AccessOptions::InterfaceScalePercent();
  if (percent == percent_) return;
  percent_ = percent;
  // A smaller reference screen makes everything on it larger.
  if (auto* scaler = GetComponent<platform::CanvasScaler>())
    scaler->referenceResolution = reference_ / (static_cast<float>(percent) / 100.0f);
}

}  // namespace sneakout
