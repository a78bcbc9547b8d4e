#include "ui/power_countdown.h"

#include <cmath>

#include "ui/game_ui_canvas.h"
#include "world/language_localization.h"
#include "world/language_localization_data.h"

namespace sneakout {

void PowerCountdown::LateUpdate() {
  platform::Text* text = label.Get();
  const GameUICanvas* hud = GameUICanvas::Existing();
  if (!text || !hud) return;
  if (caption_.empty()) {
    // A translated caption's key is what its scene wrote, which its LanguageLocalization kept at its
    // first enabling; by now the widget may already show another language.
    const auto* localization = text->gameObject()->GetComponent<LanguageLocalization>();
    translated_ = localization != nullptr;
    caption_ = translated_ && !localization->IdText.empty() ? localization->IdText : text->text;
  }
  const float left = power == "Speed" ? hud->timerSpeed : power == "Checking" ? hud->timerView : 0;
  if (left <= 0 && !counting_) return;  // the caption is its translation's, untouched
  counting_ = left > 0;
  const std::string caption = translated_ ? LanguageLocalizationData::Localize(caption_) : caption_;
  const std::string shown =
      counting_ ? caption + " " + std::to_string(static_cast<int>(std::ceil(left))) : caption;
  if (text->text != shown) text->text = shown;
}

}  // namespace sneakout
