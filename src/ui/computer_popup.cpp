/*
 * Runs the popup of the two computers, which asks for a password and then opens the account of the
 * user it was shown for. Show takes the password and the user id from the message list and decides
 * whether to ask at all. A correct entry and a rewarded advert both end in OpenAccount, which
 * lifts the requirement in the runtime data, so the next Show for that user opens directly.
 * _idUser picks the account throughout, and _tween holds the timer that hides the wrong-password
 * mark.
 */
#include "ui/computer_popup.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "persistence/game_runtime_data.h"
#include "persistence/settings_override.h"
#include "pools/pool_name.h"
#include "platform/engine.h"
#include "ui/item_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/screen_system.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

void ComputerPlayStartWindows() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayOnShot(Sound::StartWindows, 1);
}

// Without runtime data the computer counts as locked, so the popup asks for the password.
bool ComputerPopupMarlowLocked() {
  GameRuntimeData* save = GameRuntimeData::Instance();
  return !save || save->RequireComputerPassword();
}

bool ComputerPopupLaptopLocked() {
  GameRuntimeData* save = GameRuntimeData::Instance();
  return !save || save->RequireLaptopPassword();
}

}  // namespace

void ComputerPopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  if (p != Popup::Computer) {
    PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
    return;
  }
  StaticVariable::Hide(_computerMarlow.Get());
  StaticVariable::Hide(_computerFather.Get());
  if (platform::InputField* field = _InputField.Get()) field->SetTextWithoutNotify("");
  PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
  // msg holds the password first and the user id second; a missing entry reads as empty.
  _passwordRequire = msg.size() > 0 ? msg[0] : "";
  _idUser = msg.size() > 1 ? msg[1] : "";
  // A timer left from an earlier showing would otherwise hide the mark of a new wrong entry too
  // soon.
  _tween.Kill();
  StaticVariable::Hide(_wrongPasswordObject.Get());
  const int icon = _idUser == kMarlow ? 0 : 1;
  if (platform::Text* name = _userNameText.Get()) name->text = _idUser == kMarlow ? "Tom" : _idUser;
  // With fewer icons than the index needs, the image keeps the sprite it has.
  if (platform::Image* image = _userUIImage.Get(); image && icon < static_cast<int>(_userIcons.size()))
    if (const platform::Image* from = _userIcons[icon].Get()) image->sprite = from->sprite;
  if (platform::Text* hint = _passwordHint.Get())
    hint->text = LanguageLocalizationData::Localize(_idUser == kMarlow ? "Hint - Password (Tom birthday)" : "Hint - Password (Wedding Year)");
  // An id that is neither of the two is asked for the password too, and OpenAccount then opens
  // nothing for it.
  if ((_idUser == kMarlow && !ComputerPopupMarlowLocked()) || (_idUser == kDorian && !ComputerPopupLaptopLocked())) {
    ComputerPlayStartWindows();
    OpenAccount();
    return;
  }
  FocusField();
}

void ComputerPopup::FocusField() {
  platform::InputField* field = _InputField.Get();
  if (!field) return;
  // The field's object shows with the popup at the end of this frame; it takes the keys from then on.
  platform::Handle<platform::InputField> handle(field);
  // The handle is checked again when the task runs, as the field may be gone or hidden by then.
  platform::Current().tasks().Enqueue([handle] {
    if (platform::InputField* f = handle.Get(); f && f->gameObject()->activeInHierarchy()) f->ActivateInputField();
  });
}

void ComputerPopup::ButtonPassword() {
  platform::InputField* field = _InputField.Get();
  if (!field) return;
  // The old mark and its timer go before the comparison, so each wrong entry shows the mark for a
  // full kWrongSeconds.
  _tween.Kill();
  StaticVariable::Hide(_wrongPasswordObject.Get());
  if (field->text() != _passwordRequire) {
    StaticVariable::Show(_wrongPasswordObject.Get());
    platform::Handle<platform::GameObject> mark = _wrongPasswordObject;
    _tween = platform::tween::DelayedCall(kWrongSeconds, [mark] { StaticVariable::Hide(mark.Get()); }).SetTarget(this);
    FocusField();
    return;
  }
  field->DeactivateInputField();
  ComputerPlayStartWindows();
  OpenAccount();
}

// A key other than "Enter" and "Delete" is appended as it is: "7" after "19" gives "197".
void ComputerPopup::KeypadButton(const std::string& key) {
  platform::InputField* field = _InputField.Get();
  if (!field) return;
  if (key == "Enter") {
    ButtonPassword();
  } else if (key == "Delete") {
    std::string text = field->text();
    if (!text.empty()) text.pop_back();
    field->SetText(text);
  } else {
    field->SetText(field->text() + key);
  }
}

void ComputerPopup::SkipButton() {
  // The reward only raises the flag the frame's step acts on, as a reward from the advert's own thread
  // must. An advert not watched grants nothing.
  platform::Handle<ComputerPopup> self(this);
  // The handle lets a reward that arrives after the popup is destroyed do nothing.
  RunServices::Get().ShowRewardedAd([self] {
    if (ComputerPopup* popup = self.Get()) popup->isSkipComplete = true;
  });
}

void ComputerPopup::Update() {
  if (!isSkipComplete) return;
  // Lowered at once, so one reward starts one delayed opening and not another each frame.
  isSkipComplete = false;
  // The asterisks are for show: the delayed call opens the account without comparing the field.
  if (platform::InputField* field = _InputField.Get()) field->SetTextWithoutNotify("****");
  platform::tween::DelayedCall(kSkipSeconds, [this] {
    ComputerPlayStartWindows();
    OpenAccount();
  }).SetTarget(this);
}

void ComputerPopup::OpenAccount() {
  if (_idUser == kMarlow)
    OpenComputer();
  else if (_idUser == kDorian)
    OpenLaptop();
}

void ComputerPopup::OpenComputer() {
  if (GameRuntimeData* save = GameRuntimeData::Instance()) save->SetRequireComputerPassword(false);
  StaticVariable::Show(_computerMarlow.Get());
  StaticVariable::Show(_msgReady.Get());
  // Each opening brings back the unsent message, so it can be sent again.
  StaticVariable::Hide(_msgSended.Get());
}

void ComputerPopup::OpenLaptop() {
  if (GameRuntimeData* save = GameRuntimeData::Instance()) save->SetRequireLaptopPassword(false);
  // Raised on each opening of the laptop, not just the first, and after the requirement is lifted,
  // so a listener that asks finds it unlocked.
  InGameEvent::OnGameMissionMethod(PoolName::Laptop, {"open laptop"});
  StaticVariable::Show(_computerFather.Get());
}

void ComputerPopup::sendMessgae() {
  // When the countdown runs out the mother goes to the front door.
  if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->CreateItemTimer("ComputerBell", _ringAffter);
  StaticVariable::Hide(_msgReady.Get());
  StaticVariable::Show(_msgSended.Get());
}

void ComputerPopup::Hide() {
  // The flag is spent only by the laptop's popup: closing Tom's own computer after the laptop was
  // unlocked must not use up the one rating request without showing it.
  if (IsActive && popup == Popup::Computer && _idUser == kDorian && !ComputerPopupLaptopLocked() &&
      !SettingsOverride::GetBool(kRateFlag)) {
    // Set when the request is scheduled, not when it shows, so closing the popup again within the
    // delay does not schedule a second one.
    SettingsOverride::SetBool(kRateFlag, true);
    platform::tween::DelayedCall(kRateDelay, [] {
      if (PopupUICanvas* canvas = PopupUICanvas::Existing()) canvas->Popup(Popup::Rate);
    });
  }
  if (platform::InputField* field = _InputField.Get(); field && IsActive) field->DeactivateInputField();
  // The base comes last because the checks above read IsActive for the popup being closed.
  PopupCanvas::Hide();
}

}  // namespace sneakout
