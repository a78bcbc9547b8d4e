#pragma once
// The password screen of Tom's computer ("Marlow") and his father's laptop ("Dorian Vell"), and the
// desktop behind it once unlocked. The field takes the keyboard (typed digits, Backspace, Enter) and a
// finger on the on-screen keypad alike; Enter or the enter button checks it. A wrong password shows
// its mark for 1 s, and another wrong entry within that second starts the second again.
//
// An unlocked computer stays unlocked for the game: the two flags live in the progress save. The
// first time the unlocked laptop's popup closes, the Rate popup follows, once per installation.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/popup_canvas.h"

namespace sneakout {

class ComputerPopup : public PopupCanvas {
 public:
  static constexpr float kWrongSeconds = 1;
  static constexpr float kSkipSeconds = 0.5f;
  static constexpr float kRateDelay = 0.1f;
  static constexpr const char* kRateFlag = "IsRate_Computer";
  static constexpr const char* kMarlow = "Marlow";
  static constexpr const char* kDorian = "Dorian Vell";

  platform::Handle<platform::InputField> _InputField;
  std::string _passwordRequire;
  std::string _idUser;
  platform::Handle<platform::Text> _userNameText;
  platform::Handle<platform::Image> _userUIImage;
  std::vector<platform::Handle<platform::Image>> _userIcons;
  platform::Handle<platform::Text> _passwordHint;
  platform::Handle<platform::GameObject> _wrongPasswordObject;
  platform::Handle<platform::GameObject> _computerMarlow;
  platform::Handle<platform::GameObject> _computerFather;
  platform::Handle<platform::GameObject> _msgReady;
  platform::Handle<platform::GameObject> _msgSended;
  float _ringAffter = 20;
  bool isSkipComplete = false;
  platform::Tween _tween;

  template <class F>
  static void Reflect(F& f) {
    PopupCanvas::Reflect(f);
    f.Field("_InputField", &ComputerPopup::_InputField);
    f.Field("_userNameText", &ComputerPopup::_userNameText);
    f.Field("_userUIImage", &ComputerPopup::_userUIImage);
    f.Field("_userIcons", &ComputerPopup::_userIcons);
    f.Field("_passwordHint", &ComputerPopup::_passwordHint);
    f.Field("_wrongPasswordObject", &ComputerPopup::_wrongPasswordObject);
    f.Field("_computerMarlow", &ComputerPopup::_computerMarlow);
    f.Field("_computerFather", &ComputerPopup::_computerFather);
    f.Field("_msgReady", &ComputerPopup::_msgReady);
    f.Field("_msgSended", &ComputerPopup::_msgSended);
    f.Field("_ringAffter", &ComputerPopup::_ringAffter);
  }

  void Update() override;
  // strings: [0] the password, [1] the account.
  void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) override;
  void Hide() override;
  void ButtonPassword();
  void SkipButton();
  void sendMessgae();
  // A key of the on-screen keypad: a digit, "Delete" or "Enter".
  void KeypadButton(const std::string& key);
  void MainButton() override { ButtonPassword(); }

 private:
  void OpenAccount();
  void OpenComputer();
  void OpenLaptop();
  // The field takes the keyboard whenever the password screen shows.
  void FocusField();
};

}  // namespace sneakout
