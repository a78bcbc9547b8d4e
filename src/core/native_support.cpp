/*
 * Holds back an ad's close button for four seconds: OnEnable restarts the wait, and Update counts
 * it down and reveals the button once.
 */
#include "core/native_support.h"

#include <algorithm>

#include "core/format_with_value.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "platform/engine.h"

namespace sneakout {

void NativeSupport::OnEnable() {
  timer = 4;
  StaticVariable::Hide(btnClose.Get());
  RunServices::Get().SetIsNativeAd(true);
}

void NativeSupport::OnDisable() {
  RunServices::Get().SetIsNativeAd(false);
}

void NativeSupport::Update() {
  if (timer <= 0) return;
  // Unscaled time keeps the wait running at time scale 0.
  timer -= platform::Current().time().unscaledDeltaTime;
  platform::Text* text = numberOfText.Get();
  if (timer > 0) {
    // The cast drops the fraction: 3.98 shows 3, and 0.5 shows 0.
    if (text)
      text->text =
          FormatWithValue(RunServices::Get().Localize("Skip ads after {0} seconds"), std::min(4, static_cast<int>(timer)));
    return;
  }
  if (text) text->text = RunServices::Get().Localize("Skip ads");
  StaticVariable::Show(btnClose.Get());
}

}  // namespace sneakout
