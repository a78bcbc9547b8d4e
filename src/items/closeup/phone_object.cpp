/*
 * Lets the player dial on a phone whose display text is its only record of the number. The first
 * message takes the phone up and shows the dial tone; later ones add digits until the text is full
 * or the call key is pressed. CallPress then compares the text with _require, and either result
 * sets a delayed call that closes the view. Leaving the view glides the phone home and empties the
 * display.
 */
#include "items/closeup/phone_object.h"

#include "audio/sound_manager.h"
#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/run_services.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "platform/physics.h"

namespace sneakout {
namespace {

constexpr const char* kPhoneCallKey = "Call";
constexpr const char* kPhoneDialTone = "+1";
constexpr const char* kPhoneSkipNumber = "+1202";
constexpr const char* kPhoneWrongNumber = "WRONG NUMBER";
constexpr float kPhonePizzaCallSeconds = 3;
constexpr float kPhoneWrongNumberSeconds = 1;

void PhonePlay(Sound id) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(id, 1);
}

}  // namespace

void PhoneObject::OnCreate() {
  CloseUpObject::OnCreate();
  _ObjectID = PoolName::Phone;
  _Mechanism = Mechanism::CenterLook;
  RememberPose();
  Show("");
}

std::string PhoneObject::Display() const {
  const DisplayText* display = _textNumberPhone.Get();
  return display ? display->text : std::string();
}

void PhoneObject::Show(const std::string& text) {
  if (DisplayText* display = _textNumberPhone.Get()) display->SetText(text);
}

void PhoneObject::SetHandsetCollider(bool enabled) {
  if (transform()->childCount() == 0) return;
  if (auto* collider = transform()->GetChild(0)->gameObject()->GetComponent<platform::Collider>())
    collider->SetEnabled(enabled);
}

void PhoneObject::Later(float seconds, std::function<void()> call) {
  _tweenRing.Kill();
  _tweenRing = platform::tween::DelayedCall(seconds, std::move(call), true).SetTarget(gameObject());
}

void PhoneObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  // The message that takes the phone up dials nothing, even if it came from a key.
  if (_State == State::None) {
    _State = State::Using;
    SetHandsetCollider(false);
    SetJustLooksState(std::string(JustLooksWord::Quest));
    AddJustLooksEvent();
    Show(kPhoneDialTone);
    CountItemClick("phone");
    return;
  }
  if (msg.size() <= ItemMessage::PartName) return;
  const std::string& key = msg[ItemMessage::PartName];
  if (key == kPhoneCallKey) {
    CallPress();
    return;
  }
  // Only the digit keys dial: the handset's other parts are no keys.
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') return;
  // The tone "+1" already fills two of the five places, so the keys 2, 0, 2 give "+1202" and the
  // third one places the call. "CALLING" and "WRONG NUMBER" are longer than five characters, so
  // digits pressed while they show are ignored.
  if (Display().size() >= kDialLength) return;
  PhonePlay(Sound::ElictricSafeButton);
  Show(Display() + key);
  if (Display().size() == kDialLength) CallPress();
}

void PhoneObject::CallPress() {
  PhonePlay(Sound::ElictricSafeButton);
  // The whole text is compared, tone included, so a _require that can be dialled by hand starts
  // with "+1" and has at most five characters.
  if (Display() == _require) {
    Show(kCalling);
    InGameEvent::OnGameMissionMethod(PoolName::Phone, {"call father to pizza"});
    furniture::PlayAt(Sound::CallSuccessed, transform(), 1);
    // The countdown starts only when these three seconds are over: with _pizzaAfter at 30, it is
    // due 33 seconds after the call.
    Later(kPhonePizzaCallSeconds, [this] {
      // The item bar's countdown; at its end the bell rings and the father goes to the door.
      RunServices::Get().CreateItemTimer("PizzaCalling", _pizzaAfter);
      furniture::PlayAt(Sound::PizzaSuccessed, transform(), 1);
      // Put down already, the phone closes no other object's view.
      if (_State != State::None) ExitCloseUpView();
    });
  } else {
    Show(kPhoneWrongNumber);
    PhonePlay(Sound::CallFailed);
    Later(kPhoneWrongNumberSeconds, [this] {
      if (_State != State::None) ExitCloseUpView();
    });
  }
}

void PhoneObject::OnSceneButton(const std::string& msg) {
  if (msg == SceneButton::Skip) {
    // Skipping takes the ordinary call path, so it succeeds only while _require is this same
    // number.
    Show(kPhoneSkipNumber);
    CallPress();
    return;
  }
  DynamicItemCore::OnSceneButton(msg);
}

void PhoneObject::Update() {
  if (_State == State::None) return;
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return;
  transform()->SetPosition(center->GetPosition());
  // The minus sign turns the phone to face back against the centre's direction.
  transform()->SetRotation(platform::QuatLookRotation(-center->GetDirection()));
}

void PhoneObject::JustLooksOnExitButton() {
  GlideHomeAndExit();
  SetHandsetCollider(true);
  Show("");
}

}  // namespace sneakout
