#pragma once
// What one HUD button does, as scene data: the HUD operation it calls, the text it passes (the body
// state of the crouch buttons, the power of the power buttons) and the keyboard key that presses it.
// The key goes through the button itself (Button::Press), so a key and a finger can never disagree,
// and a button that is hidden or switched off takes no key either. A gamepad button arrives as the
// same key (the window host's bindings). With `shift` the key counts only while a Shift key is held,
// and without it only while none is, so Shift+1 and 1 are two buttons.
//
// A button with no action is a key alone: its clicks belong to another component (the item bar's
// slots, whose listeners the bar sets itself).
//
// With `binding` the key is the player's (core/key_bindings.h: the action's key and its gamepad
// button, in place of `key` and `shift`), and the button's key plate (its descendant "Key") shows it,
// also after a change on the Settings popup's Controls page.

#include <string>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "ui/just_looks_ui_canvas.h"

namespace sneakout {

class HudButton : public platform::Component {
 public:
  // On the HUD (`hud`): "Interactive", "PushUp", "Pause", "Map", "Hint", "Support", "MissionState",
  // "MissionWay", "CloseWeapon". On the close-up controls (`justLooks`): "Exit", "Reset", "Change",
  // "Quest", "Claim", "Drop", "Behavior" (the held object's use button named by the argument).
  std::string action;
  std::string argument;
  std::string key;  // a key name ("E", "Escape", "Alpha1"); empty for none
  bool shift = false;
  std::string binding;  // an action of the key bindings ("Pause"); empty: `key` and `shift`
  platform::Handle<GameUICanvas> hud;
  platform::Handle<JustLooksUICanvas> justLooks;

  template <class F>
  static void Reflect(F& f) {
    f.Field("action", &HudButton::action);
    f.Field("argument", &HudButton::argument);
    f.Field("key", &HudButton::key);
    f.Field("shift", &HudButton::shift);
    f.Field("binding", &HudButton::binding);
    f.Field("hud", &HudButton::hud);
    f.Field("justLooks", &HudButton::justLooks);
  }

  void Awake() override;
  void Update() override;
  // What a press does: the operation on the HUD. Unknown actions say so once and do nothing.
  void Act();

 private:
  bool KeyWentDown() const;
  void ShowBinding();
  platform::Key key_ = platform::Key::None;
  platform::Handle<platform::Text> plate_;
  int shown_version_ = -1;
};

}  // namespace sneakout
