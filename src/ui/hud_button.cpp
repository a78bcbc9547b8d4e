/*
 * Connects one HUD button to its key and its operation. Awake resolves the key or the binding and,
 * when an action is set, adds Act as a click listener. Update polls for the key and, unless the
 * home screen or a popup holds it back, presses the button, so keys and clicks reach Act by the
 * same route. Act picks the operation by comparing the action word, on the close-up controls if
 * that handle is set and on the HUD otherwise.
 */
#include "ui/hud_button.h"

#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "ui/popup_ui_canvas.h"

namespace sneakout {

namespace {

// Searches depth first, so a plate nested under one child is found before a later sibling. A "Key"
// object without a Text does not end the search: its own children are tried next.
platform::Text* FindKeyPlate(platform::Transform* t) {
  for (platform::Transform* child : t->children()) {
    if (child->gameObject()->name() == "Key")
      if (auto* text = child->gameObject()->GetComponent<platform::Text>()) return text;
    if (platform::Text* deeper = FindKeyPlate(child)) return deeper;
  }
  return nullptr;
}

}  // namespace

void HudButton::Awake() {
  if (!binding.empty()) {
    // An unknown binding is only reported. The button can still be clicked, while KeyWentDown
    // finds no row for it and returns false.
    if (!KeyBindings::Find(binding))
      platform::log::Warning("[HudButton] " + gameObject()->name() + ": no key binding named \"" + binding + "\"");
    plate_ = FindKeyPlate(transform());
    ShowBinding();
  } else if (!key.empty()) {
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

void HudButton::ShowBinding() {
  // Remembers which version of the bindings the plate shows, so Update rewrites the text only
  // after a change.
  shown_version_ = KeyBindings::Version();
  if (platform::Text* text = plate_.Get()) text->text = KeyBindings::Label(binding);
}

bool HudButton::KeyWentDown() const {
  if (!binding.empty()) {
    const KeyBindings::Action* row = KeyBindings::Find(binding);
    // A binding whose row has buttonPresses off still labels the plate but does not press the
    // button from here.
    return row && row->buttonPresses && KeyBindings::Down(binding);
  }
  if (key_ == platform::Key::None || !platform::input::GetKeyDown(key_)) return false;
  const bool shifted =
      platform::input::GetKey(platform::Key::LeftShift) || platform::input::GetKey(platform::Key::RightShift);
  // With shift off, a held Shift compares true with false, so the plain key does not fire.
  return shifted == shift;
}

void HudButton::Update() {
  if (!binding.empty() && shown_version_ != KeyBindings::Version()) ShowBinding();
  if (!KeyWentDown()) return;
  // The home screen lies over the house: nothing of the HUD acts there.
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->_GameState == GameState::Home) return;
  // Keys typed into a popup, or the Esc that just closed one, press nothing under it.
  if (const PopupUICanvas* popups = PopupUICanvas::Existing(); popups && popups->HoldsKeys()) return;
  if (auto* button = GetComponent<platform::Button>()) button->Press();
}

void HudButton::Act() {
  // A live close-up handle wins even when a HUD is set as well, and an action unknown to it is not
  // tried on the HUD.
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
