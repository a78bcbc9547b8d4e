/*
 * Lets scene data decide what a popup or home-screen button does. Awake turns the key names into
 * keys and ties the button's click to Act. Update presses that same button when one of the keys
 * goes down and its screen may take keys, so key and click share one path. Act looks the action up
 * on the popup if one is set, else on the home screen, and warns when nothing matches.
 */
#include "ui/popup_button.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/computer_popup.h"
#include "ui/popup_ui_canvas.h"
#include "ui/popups.h"

namespace sneakout {

void PopupButton::Awake() {
  for (size_t from = 0; from < key.size();) {
    // For "Return,Escape" the first comma is at 6, giving "Return"; the next search finds none and
    // is cut to the size, 13, giving "Escape", and from becomes 14, which ends the loop. Without
    // the cut, npos + 1 would wrap to 0 and the loop would start over for good. Spaces around a
    // name are not trimmed here.
    const size_t comma = std::min(key.find(',', from), key.size());
    const std::string name = key.substr(from, comma - from);
    if (auto parsed = platform::KeyFromName(name))
      keys_.push_back(*parsed);
    else
      platform::log::Warning("[PopupButton] " + gameObject()->name() + ": no key named \"" + name + "\"");
    from = comma + 1;
  }
  if (auto* button = GetComponent<platform::Button>())
    button->onClick.AddListener([this] { Act(); });
  else
    platform::log::Warning("[PopupButton] " + gameObject()->name() + " has no Button");
}

void PopupButton::Update() {
  // Enter and Esc also come from the gamepad's A and B; nothing while the Controls page waits for a
  // key to bind.
  if (std::none_of(keys_.begin(), keys_.end(), [](platform::Key k) { return KeyBindings::MenuKeyDown(k); }))
    return;
  if (PopupCanvas* canvas = popup.Get()) {
    // Only the open popup's keys; one closing under the new one has its buttons still on screen.
    if (!canvas->IsActive) return;
    // A page of the Settings popup takes its own keys.
    if (const auto* settings = dynamic_cast<const SettingPopup*>(canvas); settings && settings->PageHoldsKeys()) return;
  } else if (home.Get()) {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->_GameState != GameState::Home) return;
    const PopupUICanvas* popups = PopupUICanvas::Existing();
    // The key that has just closed a popup must not press a home-screen button as well, so keys
    // stay held briefly after the closing.
    if (popups && popups->HoldsKeys()) return;
  }
  if (auto* button = GetComponent<platform::Button>()) button->Press();
}

void PopupButton::Act() {
  bool done = false;
  if (PopupCanvas* canvas = popup.Get())
    done = ActOnPopup(*canvas);
  else if (HomeUICanvas* screen = home.Get())
    done = ActOnHome(*screen);
  if (!done)
    platform::log::Warning("[PopupButton] " + gameObject()->name() + ": nothing does \"" + action + "\"");
}

bool PopupButton::ActOnPopup(PopupCanvas& canvas) {
  if (action == "Hide") {
    canvas.Hide();
    return true;
  }
  if (action == "Main") {
    canvas.MainButton();
    return true;
  }
  // Each popup's operations by name: the first row whose type and name match runs.
  const auto on = [&canvas, this]<class P>(const char* name, void (P::*operation)()) {
    auto* p = dynamic_cast<P*>(&canvas);
    if (!p || action != name) return false;
    (p->*operation)();
    return true;
  };
  const auto with_argument = [&canvas, this]<class P>(const char* name, void (P::*operation)(const std::string&)) {
    auto* p = dynamic_cast<P*>(&canvas);
    if (!p || action != name) return false;
    (p->*operation)(argument);
    return true;
  };
  // The || chain stops at the first match, so at most one operation runs. The type check lets
  // popups share a name: "OnResetGame" reaches DefeatPopup or VictoryPopup, whichever this canvas
  // is. The result says that an operation was found, not that it succeeded. A new operation needs
  // its own row here.
  return on("OnResetGame", &DefeatPopup::OnResetGame) || on("OnReplayGame", &DefeatPopup::OnReplayGame) ||
         with_argument("Mode", &DiffcultyPopup::Mode) || on("Play", &DiffcultyPopup::Play) ||
         on("NoChange", &DiffcultyPopup::NoChange) || on("ResumeButton", &PausePopup::ResumeButton) ||
         on("SettingButton", &PausePopup::SettingButton) || on("HomeButton", &PausePopup::HomeButton) ||
         with_argument("Graphic", &SettingPopup::Graphic) || with_argument("Page", &SettingPopup::Page) ||
         with_argument("Language", &SettingPopup::Language) || on("OnResetGame", &VictoryPopup::OnResetGame) ||
         on("Rate", &RatePopup::Rate) || on("BtnCreateGame", &ContinuteGamePopup::BtnCreateGame) ||
         on("BtnContinute", &ContinuteGamePopup::BtnContinute) || on("BtnOne", &NotificationPopup::BtnOne) ||
         on("BtnTwo", &NotificationPopup::BtnTwo) || on("Offer", &OfferPopup::Offer) ||
         on("ButtonPassword", &ComputerPopup::ButtonPassword) || on("SkipButton", &ComputerPopup::SkipButton) ||
         on("sendMessgae", &ComputerPopup::sendMessgae) || with_argument("Keypad", &ComputerPopup::KeypadButton);
}

bool PopupButton::ActOnHome(HomeUICanvas& canvas) {
  // The comma runs the operation, drops any result and then yields true for Act.
  if (action == "SelectModeButton") return canvas.SelectModeButton(argument), true;
  if (action == "PlayButton") return canvas.PlayButton(), true;
  if (action == "SettingButton") return canvas.SettingButton(), true;
  if (action == "RateButton") return canvas.RateButton(), true;
  return false;
}

}  // namespace sneakout
