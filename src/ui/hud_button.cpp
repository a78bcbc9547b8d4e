#include "ui/hud_button.h"

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "ui/popup_ui_canvas.h"

namespace sneakout {

void HudButton::Awake() {
  if (!key.empty()) {
    if (auto parsed = platform::KeyFromName(key))
      key_ = *parsed;
    else
      platform::log::Warning("[HudButton] " + gameObject()->name() + ": no key named \"" + key + "\"");
  }
  if (auto* button = GetComponent<platform::Button>()) {
    if (!action.empty()) button->onClick.AddListener([this] { Act(); });
  } else
    platform::log::Warning("[HudButton] " + gameObject()->name() + " has no Button");
}

void HudButton::Update() {
  if (key_ == platform::Key::None || !platform::input::GetKeyDown(key_)) return;
  const bool shifted =
      platform::input::GetKey(platform::Key::LeftShift) || platform::input::GetKey(platform::Key::RightShift);
  if (shifted != shift) return;
  // The home screen lies over the house: nothing of the HUD acts there.
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->_GameState == GameState::Home) return;
  // Keys typed into a popup, or the Esc that just closed one, press nothing under it.
  if (const PopupUICanvas* popups = PopupUICanvas::Existing(); popups && popups->HoldsKeys()) return;
  if (auto* button = GetComponent<platform::Button>()) button->Press();
}

void HudButton::Act() {
  if (JustLooksUICanvas* looks = justLooks.Get()) {
    if (action == "Exit")
      looks->OnExitButton();
    else if (action == "Reset")
      looks->OnResetButton();
    else if (action == "Change")
      looks->OnChangeButton(argument);
    else if (action == "Quest")
      looks->OnQuestCanvas(argument);
    else if (action == "Claim")
      looks->OnClaimButton();
    else if (action == "Drop")
      looks->OnDropButton();
    else if (action == "Behavior")
      looks->OnBehaviorButton(argument);
    else
      platform::log::Warning("[HudButton] " + gameObject()->name() + ": unknown action \"" + action + "\"");
    return;
  }
  GameUICanvas* canvas = hud.Get();
  if (!canvas) {
    platform::log::Warning("[HudButton] " + gameObject()->name() + " has no HUD");
    return;
  }
  if (action == "Interactive")
    canvas->OnInteractiveButton();
  else if (action == "PushUp")
    canvas->OnPushUpButton(argument);
  else if (action == "Pause")
    canvas->OnPauseButton();
  else if (action == "Map")
    canvas->OnMapButton();
  else if (action == "Hint")
    canvas->OnHintButton();
  else if (action == "Support")
    canvas->OnSupportButton(argument);
  else if (action == "MissionState")
    canvas->OnChangeStateMission();
  else if (action == "MissionWay")
    canvas->OnMissionWay();
  else if (action == "CloseWeapon")
    canvas->OnCloseWeaponButton();
  else
    platform::log::Warning("[HudButton] " + gameObject()->name() + ": unknown action \"" + action + "\"");
}

}  // namespace sneakout
