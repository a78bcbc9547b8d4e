#include "ui/ui_registration.h"

#include "platform/registry.h"
#include "ui/game_ui_canvas.h"
#include "ui/hud_button.h"
#include "ui/just_looks_ui_canvas.h"
#include "ui/screen_system.h"

namespace sneakout {

void RegisterUiTypes(platform::Registry& r) {
  r.Add<ScreenSystem>("ScreenSystem");
  r.Add<GameUICanvas>("GameUICanvas");
  r.Add<HudButton>("HudButton");
  r.Add<JustLooksUICanvas>("JustLooksUICanvas");
}

}  // namespace sneakout
