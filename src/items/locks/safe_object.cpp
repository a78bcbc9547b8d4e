/*
 * Runs a keypad that collects digits in _passwordInput, shows them on a display and opens the door
 * when they equal _password. The first click on a shut safe takes it up and sets _State to Using;
 * later ones are read as key names. OpenSequence does the unlocking, whether reached from typing,
 * from Skip or from ImportData, and _isOpen turns true only when the door has finished. After
 * that, clicks swing the door to and fro without taking the safe up.
 */
#include "items/locks/safe_object.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "core/center_handle.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr const char* kSafeClearKey = "Clear";
constexpr const char* kSafeEmpty = "____";
constexpr const char* kSafeOpenText = "<color=green>OPEN</color>";
constexpr const char* kSafeWrongText = "<color=red>WRONG</color>";
constexpr float kSafeBoltSeconds = 0.5f;
constexpr float kSafeDoorAfterBolt = 0.1f;
constexpr float kSafeDoorSeconds = 0.5f;
constexpr float kSafeWrongSeconds = 1;
constexpr float kSafeTypeSeconds = 0.2f;
constexpr float kSafeOpenYaw = -90;

bool SafeIsDigitKey(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

}  // namespace

void SafeObject::OnCreate() {
  CloseUpObject::OnCreate();
  _ObjectID = PoolName::Safe;
  _Mechanism = Mechanism::CenterLook;
  RememberPose();
  _isOpen = false;
  Clear();
  for (platform::Transform* part : {_lockRotation.Get(), _rotation.Get()})
    if (part) part->SetLocalEulerAngles({0, 0, 0});
}

std::string SafeObject::Display() const {
  const DisplayText* display = _passwordText.Get();
  return display ? display->text : std::string();
}

void SafeObject::Show(const std::string& text) {
  if (DisplayText* display = _passwordText.Get()) display->SetText(text);
}

void SafeObject::Clear() {
  _passwordInput.clear();
  Show(kSafeEmpty);
}

void SafeObject::Save() {
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(_isOpen)}));
}

void SafeObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_State == State::None) {
    if (_isOpen) {
      // The door's angle tells open from shut: within 1 degree of 0 it opens to -90, otherwise it
      // goes back to 0.
      if (platform::Transform* door = _rotation.Get())
        furniture::TurnYaw(door, std::abs(furniture::SignedYaw(door)) <= 1 ? kSafeOpenYaw : 0, kSafeDoorSeconds);
    } else {
      _State = State::Using;
      AddJustLooksEvent();
      SetJustLooksState(std::string(JustLooksWord::Quest));
    }
    CountItemClick("safe_livingroom");
  } else if (_State == State::Using && msg.size() > ItemMessage::PartName) {
    const std::string& key = msg[ItemMessage::PartName];
    if (key == kSafeClearKey) {
      Clear();
    } else if (SafeIsDigitKey(key) && _passwordInput.size() < kCodeLength) {
      // Only the keys type: a tap on the door's panel around them is no digit.
      _passwordInput += key;
      Show(_passwordInput);
      if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(Sound::ElictricSafeButton, 1);
      if (_passwordInput.size() == kCodeLength) {
        if (_passwordInput == _password) {
          OpenSequence();
        } else {
          Show(kSafeWrongText);
          // The wrong digits stay in _passwordInput until this call, and as the input is full,
          // digit keys do nothing while they stay.
          platform::tween::DelayedCall(kSafeWrongSeconds, [this] { Clear(); }).SetTarget(gameObject());
        }
      }
    }
  }
  Save();
}

void SafeObject::OpenSequence() {
  Show(kSafeOpenText);
  platform::Transform* bolt = _lockRotation.Get();
  // Handed to the bolt's turn as its completion: 0.5 s for the bolt, 0.1 s of pause and 0.5 s for
  // the door, so about 1.1 s until opened runs. A missing bolt or door skips its own step, but
  // opened still runs.
  auto open_door = [this] {
    platform::Transform* door = _rotation.Get();
    auto opened = [this] {
      _isOpen = true;
      Save();
      // Only the view of the safe itself closes: a safe opening itself on a new launch, or one left
      // while it opened, closes no other object's view.
      if (_State != State::None) ExitCloseUpView();
    };
    if (!door) {
      opened();
      return;
    }
    platform::tween::Kill(door);
    platform::tween::DelayedCall(kSafeDoorAfterBolt, [this, door, opened] {
      furniture::TurnYaw(door, kSafeOpenYaw, kSafeDoorSeconds).OnComplete(opened);
    }).SetTarget(gameObject());
  };
  if (!bolt) {
    open_door();
    return;
  }
  const platform::Vec3 e = bolt->localEulerAngles();
  platform::tween::Kill(bolt);
  platform::tween::LocalRotate(bolt, platform::Vec3(e.x, e.y, 90), kSafeBoltSeconds).OnComplete(open_door);
}

void SafeObject::Skip(bool save) {
  // The input is filled at once, so digit keys are ignored while the code is typed out on the
  // display. Pressing Clear meanwhile empties it, and the check at the end then leaves the safe
  // shut.
  _passwordInput = _password;
  platform::tween::TypeText(
      gameObject(), [this](const std::string& shown) { Show(shown); }, _password, kSafeTypeSeconds)
      .OnComplete([this] {
        if (_passwordInput == _password) OpenSequence();
      });
  if (save) Save();
}

void SafeObject::OnSceneButton(const std::string& msg) {
  if (msg == SceneButton::Skip)
    Skip(true);
  else
    DynamicItemCore::OnSceneButton(msg);
}

void SafeObject::Update() {
  if (_State == State::None) return;
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return;
  transform()->SetPosition(center->GetPosition(_offSetDistance) + platform::Vec3(0, _offSetHieght, 0));
  const platform::Vec3 a = center->GetTransform()->eulerAngles();
  // Pitch is fixed at 0, so the safe does not tilt when the view goes up or down, while yaw and
  // roll follow the centre.
  transform()->SetEulerAngles(platform::Vec3(0, a.y + _offSet.y, a.z + _offSet.z));
}

void SafeObject::JustLooksOnExitButton() {
  // Update stops placing the safe once _State is None; otherwise it would pull the safe back to
  // the centre during the glide home.
  _State = State::None;
  GlideHomeAndExit();
}

void SafeObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || !SavedRecord::IsTrue(msg, SavedRecord::State)) return;
  // Restoring changes nothing of the record: it is written once the door has opened again.
  Skip(false);
}

}  // namespace sneakout
