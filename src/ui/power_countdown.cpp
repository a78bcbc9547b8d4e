#include "ui/power_countdown.h"

#include <cmath>

#include "ui/game_ui_canvas.h"

namespace sneakout {

void PowerCountdown::Awake() {
  if (const platform::Text* text = label.Get()) caption_ = text->text;
}

void PowerCountdown::LateUpdate() {
  platform::Text* text = label.Get();
  const GameUICanvas* hud = GameUICanvas::Existing();
  if (!text || !hud) return;
  const float left = power == "Speed" ? hud->timerSpeed : power == "Checking" ? hud->timerView : 0;
  const std::string shown = left > 0 ? caption_ + " " + std::to_string(static_cast<int>(std::ceil(left))) : caption_;
  if (text->text != shown) text->text = shown;
}

}  // namespace sneakout
