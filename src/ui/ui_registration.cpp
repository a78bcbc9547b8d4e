#include "ui/ui_registration.h"

#include "platform/registry.h"
#include "ui/game_ui_canvas.h"
#include "ui/gold_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/marker_ui.h"
#include "ui/hud_button.h"
#include "ui/just_looks_ui_canvas.h"
#include "ui/screen_system.h"

namespace sneakout {

void RegisterUiTypes(platform::Registry& r) {
  r.Add<ScreenSystem>("ScreenSystem");
  r.Add<GameUICanvas>("GameUICanvas");
  r.Add<HudButton>("HudButton");
  r.Add<JustLooksUICanvas>("JustLooksUICanvas");
  r.Add<ItemUICanvas>("ItemUICanvas");
  r.Add<GoldUICanvas>("GoldUICanvas");
  r.Add<PointerUI>("PointerUI");
  r.Add<TargetUI>("TargetUI");
}

}  // namespace sneakout
