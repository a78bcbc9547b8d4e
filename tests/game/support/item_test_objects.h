/*
 * Scene components that take a text list in OnListenMessage and, between them, pass the result on
 * to the shared bag, pool, save and event bus. The carried items get their kind from scene data
 * through Reflect, and the door gets its key the same way. Saved progress returns by a separate
 * path, ImportData or the IRestorableDoor methods, which leaves out the save and the mission
 * report. RegisterItemTestTypes must run on an engine's registry before a scene naming these types
 * is loaded.
 */
#pragma once
// Small interactive objects built on the item core, standing in for the house's doors and items in
// tests: each does what its real counterpart does with the core, and no more.

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/static_variable.h"
#include "items/core/dynamic_item_core.h"
#include "items/core/item_messages.h"
#include "items/core/restorable_door.h"
#include "items/core/saved_record.h"
#include "items/core/static_item_core.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "core/center_handle.h"
#include "pools/pool_manager.h"

namespace item_testing {

using sneakout::TextList;
using State = sneakout::ItemCore::State;

// With no game manager this is false, so such a scene counts as normal play.
inline bool IsJustLooks() {
  const sneakout::GameManager* game = sneakout::GameManager::Instance();
  return game && game->_GameState == sneakout::GameManager::GameState::JustLooks;
}

// A carried item claimed with one tap or click, its kind set in the scene (as keys and gems are).
class TestClaimItem : public sneakout::DynamicItemCore {
 public:
  std::vector<TextList> heard;
  int creations = 0;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_ObjectID", &TestClaimItem::_ObjectID);
  }

  void OnCreate() override {
    DynamicItemCore::OnCreate();
    // Set after the base call, so this value stands whatever the base assigns.
    _Mechanism = Mechanism::Implement;
    ++creations;
  }
  void OnInitialized() override {
    DynamicItemCore::OnInitialized();
    _State = State::None;
  }
  void OnListenMessage(const TextList& msg) override {
    // Recorded before the early return, so the list also holds messages the item goes on to
    // ignore.
    heard.push_back(msg);
    if (IsJustLooks() || msg.empty()) return;
    CountItemClick("test_item");
    if (auto* sound = sneakout::SoundManager::Existing()) sound->PlaySound(sneakout::Sound::Claim, 1);
    sneakout::RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), true);
    // The last argument keeps the item under its present parent. Hiding waits for the task queue,
    // so the object can still be read for the save record below.
    sneakout::PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
    if (auto* save = sneakout::GameRuntimeData::Instance())
      save->RuntimeItemSave(sneakout::SavedRecord::Of(*this, {std::string(sneakout::SavedRecord::Claim)}));
    // Sent last, so a listener that looks at the bag or the save finds the claim already made.
    sneakout::InGameEvent::OnGameMissionMethod(_ObjectID, {"claim"});
  }
  // Restores one saved record. Claim puts the item back in the bag and out of the world, Used only
  // takes it out of the world because it is already spent, and other states leave it in place.
  // Click count, sound, save and mission report are skipped, since nothing new has happened.
  void ImportData(const TextList& msg) override {
    if (!sneakout::SavedRecord::IsFor(msg, *this)) return;
    const auto state = sneakout::SavedRecord::At(msg, sneakout::SavedRecord::State);
    if (state == sneakout::SavedRecord::Claim) {
      sneakout::RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), false);
      sneakout::PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
    } else if (state == sneakout::SavedRecord::Used) {
      sneakout::PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
    }
  }
};

// An object lifted into the close-up view by a tap, held in front of the camera, turned by the look
// drag, claimed from the view, and glided home on exit: the close-up implement.
class TestViewItem : public sneakout::DynamicItemCore {
 public:
  float _offsetDistance = 2;
  float _rotationSpeed = 0.5f;
  // The world pose to return to: taken in OnCreate, and replaced when the view is left with the
  // Exit word.
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  int creations = 0;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_ObjectID", &TestViewItem::_ObjectID);
    f.Field("_offsetDistance", &TestViewItem::_offsetDistance);
  }

  void OnCreate() override {
    DynamicItemCore::OnCreate();
    _Mechanism = Mechanism::Implement;
    _initalizedPosition = transform()->position();
    _initalizedRotation = transform()->eulerAngles();
    ++creations;
  }
  void OnInitialized() override {
    DynamicItemCore::OnInitialized();
    _State = State::None;
  }
  void OnListenMessage(const TextList& msg) override {
    // The size check keeps the TapWord index below in range, and an item already in use ignores
    // further taps.
    if (_State == State::Using || msg.size() <= sneakout::ItemMessage::TapWord) return;
    SetJustLooksState(msg[sneakout::ItemMessage::TapWord]);
    AddJustLooksEvent();
    ForEachPart(&sneakout::ListenMessage::OnView);
  }
  // Rewrites the position every frame while the state is anything but None, so other movement of
  // the item shows only once the state is None again.
  void Update() override {
    if (_State == State::None) return;
    if (auto* center = sneakout::CenterHandle::Existing())
      transform()->SetPosition(center->GetPosition(_offsetDistance));
  }
  void JustLooksOnJoyStickRotationed(platform::Vec2 movement) override {
    TurnWithJoystick(movement, _rotationSpeed);
  }
  void JustLooksOnResetButton() override { TurnBack(_initalizedRotation); }
  // Goes to the bag first, then the pool, as in TestClaimItem, but without a click count, save
  // record or mission report.
  void JustLooksOnClaimButton() override {
    sneakout::RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), true);
    sneakout::PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
  }
  // The word given at the tap picks the ending: Drop sends the item to the pool, Exit leaves it
  // where it is and makes that pose its new home, and anything else glides it back to the stored
  // position. The base handler runs after the word has been read.
  void JustLooksOnExitButton() override {
    ForEachPart(&sneakout::ListenMessage::OnBag);
    if (_JustLooksState == sneakout::JustLooksWord::Drop) {
      sneakout::PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
    } else if (_JustLooksState == sneakout::JustLooksWord::Exit) {
      _JustLooksState.clear();
      _initalizedPosition = transform()->position();
      _initalizedRotation = transform()->eulerAngles();
    } else {
      GlideBack(_initalizedPosition);
    }
    DynamicItemCore::JustLooksOnExitButton();
  }
};

// A cabinet of independently opened parts: its state is asked per part name.
class TestCabinet : public sneakout::StaticItemCore {
 public:
  // Filled by the test itself: OnListenMessage only records and opens nothing.
  std::vector<std::string> openParts;
  std::vector<TextList> heard;

  // Names must match exactly; a part that is not listed, or an empty list, reads as None.
  State GetState(const std::string& name) const override {
    for (const auto& part : openParts)
      if (part == name) return State::Using;
    return State::None;
  }
  void OnListenMessage(const TextList& msg) override { heard.push_back(msg); }
};

// A door locked until its key is carried; it reports and saves itself on every click, and the save
// loader restores it through IRestorableDoor.
class TestDoor : public sneakout::StaticItemCore, public sneakout::IRestorableDoor {
 public:
  sneakout::PoolName _require = sneakout::PoolName::None;
  // The child that turns. A door without one still changes state, but Turn does nothing and Yaw
  // gives 0.
  platform::Handle<platform::Transform> _doorRotation;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_require", &TestDoor::_require);
  }

  void OnCreate() override {
    _ObjectID = sneakout::PoolName::Door;
    _doorRotation = transform()->Find("Rotation");
  }
  void OnInitialized() override {
    StaticItemCore::OnInitialized();
    _State = State::None;
  }
  void OnListenMessage(const TextList& msg) override {
    if (msg.empty()) return;
    sneakout::RuntimeData* bag = sneakout::RuntimeData::Instance();
    // A door without a requirement toggles. With the key in the bag, the key is spent and the
    // requirement dropped, so later clicks toggle freely. Without the key nothing moves, yet the
    // click is still reported and saved.
    if (_require == sneakout::PoolName::None) {
      Toggle();
    } else if (bag->IsImplements(_require)) {
      bag->OnThrowImplementMethod(_require);
      DisableRequire();
      Toggle();
    }
    // Built after the toggle, so it holds the new values: a locked door just opened with its key
    // gives None for _require and Using for _State.
    const TextList record{name(), std::string(platform::EnumToString(_require)),
                          std::string(platform::EnumToString(_State))};
    sneakout::InGameEvent::OnGameMissionMethod(sneakout::PoolName::Door, record);
    if (auto* save = sneakout::GameRuntimeData::Instance()) save->RuntimeDoorSave(record);
  }

  const std::string& DoorName() const override { return name(); }
  void DisableRequire() override { _require = sneakout::PoolName::None; }
  // Acts only from None, as CloseDoor acts only from Using, so restoring an already open door
  // starts no second turn.
  void OpenDoor() override {
    if (_State != State::None) return;
    _State = State::Using;
    Turn(-90);
  }
  void CloseDoor() override {
    if (_State != State::Using) return;
    _State = State::None;
    Turn(0);
  }
  // Brings the angle into the signed range: an open door at -90 may read as 270, and 270 - 360
  // gives -90 again.
  float Yaw() const {
    const float yaw = _doorRotation ? _doorRotation->localEulerAngles().y : 0;
    return yaw > 180 ? yaw - 360 : yaw;
  }

 private:
  void Toggle() {
    if (_State == State::Using)
      CloseDoor();
    else if (_State == State::None)
      OpenDoor();
  }
  void Turn(float yaw) {
    if (!_doorRotation) return;
    // Ends a turn still under way, so a quick second click does not leave two tweens pulling at
    // one rotation. The state flips at once, but the angle needs half a second of frames to
    // arrive.
    platform::tween::Kill(_doorRotation.Get());
    platform::tween::LocalRotate(_doorRotation.Get(), platform::Vec3(0, yaw, 0), 0.5f);
  }
};

// The strings are the "type" names that scene files use for these components.
inline void RegisterItemTestTypes(platform::Registry& r) {
  r.Add<TestClaimItem>("TestClaimItem");
  r.Add<TestViewItem>("TestViewItem");
  r.Add<TestCabinet>("TestCabinet");
  r.Add<TestDoor>("TestDoor");
}

}  // namespace item_testing
