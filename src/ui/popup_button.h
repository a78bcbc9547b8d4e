#pragma once
// What one button of a popup or of the home screen does, as scene data: the operation it calls, the
// text it passes (a mode, a graphics option, a keypad key) and the key that presses it ("Escape" on a
// popup's way out, "Return" on its main button). As with the HUD's buttons (ui/hud_button.h) the key
// goes through the button itself, so a hidden button takes no key; the home screen's take keys only
// while it is the screen and no popup lies over it.

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "ui/home_ui_canvas.h"
#include "ui/popup_canvas.h"

namespace sneakout {

class PopupButton : public platform::Component {
 public:
  // On a popup (`popup`): "Hide", "Main", or the popup's operation by name ("OnResetGame",
  // "OnReplayGame", "Mode", "Play", "NoChange", "ResumeButton", "SettingButton", "HomeButton",
  // "Graphic", "Page", "Rate", "BtnCreateGame", "BtnContinute", "BtnOne", "BtnTwo", "Offer", "ButtonPassword",
  // "SkipButton", "sendMessgae", "Keypad"). On the home screen (`home`): "SelectModeButton",
  // "PlayButton", "SettingButton", "RateButton".
  std::string action;
  std::string argument;
  std::string key;  // key names, comma-separated ("Escape", "Return,Escape"); empty for none
  platform::Handle<PopupCanvas> popup;
  platform::Handle<HomeUICanvas> home;

  template <class F>
  static void Reflect(F& f) {
    f.Field("action", &PopupButton::action);
    f.Field("argument", &PopupButton::argument);
    f.Field("key", &PopupButton::key);
    f.Field("popup", &PopupButton::popup);
    f.Field("home", &PopupButton::home);
  }

  void Awake() override;
  void Update() override;
  void Act();

 private:
  bool ActOnPopup(PopupCanvas& canvas);
  bool ActOnHome(HomeUICanvas& canvas);
  std::vector<platform::Key> keys_;
};

}  // namespace sneakout
