/*
 * Adds the UI's component types to the registry, each under a text name spelled like its class.
 * Components are added by registered name elsewhere in the program, so a type left out here cannot
 * be created that way. The function keeps no state of its own: everything it does goes into the
 * registry passed in.
 */
#include "ui/ui_registration.h"

#include "platform/registry.h"
#include "ui/caption_system.h"
#include "ui/computer_popup.h"
#include "ui/focus_label.h"
#include "ui/game_ui_canvas.h"
#include "ui/gold_ui_canvas.h"
#include "ui/home_ui_canvas.h"
#include "ui/hud_button.h"
#include "ui/interface_scaler.h"
#include "ui/item_ui_canvas.h"
#include "ui/just_looks_ui_canvas.h"
#include "ui/marker_ui.h"
#include "ui/popup_button.h"
#include "ui/popup_ui_canvas.h"
#include "ui/popups.h"
#include "ui/power_countdown.h"
#include "ui/pause_anywhere.h"
#include "ui/screen_system.h"
#include "ui/settings_pages.h"
#include "ui/tutorial_system.h"
#include "ui/ui_behaviours.h"

namespace sneakout {

void RegisterUiTypes(platform::Registry& r) {
  r.Add<ScreenSystem>("ScreenSystem");
  r.Add<GameUICanvas>("GameUICanvas");
  r.Add<HudButton>("HudButton");
  r.Add<PauseAnywhere>("PauseAnywhere");
  r.Add<InterfaceScaler>("InterfaceScaler");
  r.Add<CaptionSystem>("CaptionSystem");
  r.Add<FocusLabel>("FocusLabel");
  r.Add<PowerCountdown>("PowerCountdown");
  r.Add<SettingsPage>("SettingsPage");
  r.Add<ControlsPage>("ControlsPage");
  r.Add<AccessPage>("AccessPage");
  r.Add<JustLooksUICanvas>("JustLooksUICanvas");
  r.Add<ItemUICanvas>("ItemUICanvas");
  r.Add<GoldUICanvas>("GoldUICanvas");
  r.Add<PointerUI>("PointerUI");
  r.Add<TargetUI>("TargetUI");
  r.Add<PopupUICanvas>("PopupUICanvas");
  r.Add<PopupCanvas>("PopupCanvas");
  r.Add<ComputerPopup>("ComputerPopup");
  r.Add<DefeatPopup>("DefeatPopup");
  // The string repeats the class's own spelling. Data that names the component depends on it, so a
  // respelling has to cover both.
  r.Add<DiffcultyPopup>("DiffcultyPopup");
  r.Add<PausePopup>("PausePopup");
  r.Add<SettingPopup>("SettingPopup");
  r.Add<VictoryPopup>("VictoryPopup");
  r.Add<MapPopup>("MapPopup");
  r.Add<RatePopup>("RatePopup");
  r.Add<ContinuteGamePopup>("ContinuteGamePopup");
  r.Add<NotificationPopup>("NotificationPopup");
  r.Add<OfferPopup>("OfferPopup");
  r.Add<PopupButton>("PopupButton");
  r.Add<HomeUICanvas>("HomeUICanvas");
  // For this type and the next two, Reflect exposes one field each: the animation list, `time` and
  // `_audio`. Other members, such as `timer` or `_toScale`, start from their initialisers.
  r.Add<DWAnimation>("DWAnimation");
  r.Add<AntiSpamClick>("AntiSpamClick");
  r.Add<SoundButton>("SoundButton");
  r.Add<TutorialSystem>("TutorialSystem");
}

}  // namespace sneakout
