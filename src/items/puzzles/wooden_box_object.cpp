/*
 * Drives a screw puzzle from two saved flags: one asks for the screwdriver, the other says that
 * bars still hold the lid. Clicks enter through OnListenMessage, which spends the tool, opens the
 * close-up view, hands a tapped hole to TapHole or swings the lid, depending on those flags and
 * _State. A finished screw move leads through CheckingBarRequire and CheckingRequire to ToggleLid,
 * and Skip joins that path at CheckingRequire. A bar counts as holding while its body is
 * kinematic.
 */
#include "items/puzzles/wooden_box_object.h"

#include <cmath>

#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/puzzles/puzzle_view.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/physics.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kBoxLidSeconds = 0.5f;
constexpr float kBoxLidOpenPitch = -90;
constexpr float kBoxPickedScale = 1.1f;
constexpr float kBoxScrewSeconds = 0.1f;
constexpr float kBoxScrewScale = 100;  // a screw's scale in its hole, as the house writes it
constexpr float kBoxFallSeconds = 1;
constexpr float kBoxSkipSeconds = 0.5f;

// Null for a bar with no transform or no body. CheckingBarRequire passes over such a bar and
// CheckingRequire does not count it, so it cannot keep the lid shut.
platform::Rigidbody* BoxBodyOf(const WoodenBoxObject::WoodenBarRequire& bar) {
  platform::Transform* t = bar._bar.Get();
  return t ? t->gameObject()->GetComponent<platform::Rigidbody>() : nullptr;
}

// Brings an angle into the range from -180 up to 180. For 270, fmod(450, 360) is 90 and the result
// is -90; for -270 the remainder is -90, and the negative branch makes it 90.
float BoxWrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

bool BoxStartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void WoodenBoxObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::WoodenBox;
  _Mechanism = Mechanism::CenterLook;
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void WoodenBoxObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void WoodenBoxObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  // Until the tool is spent, no click gets past this block to the lid or the screws. The flag is
  // cleared before Save, which writes its current value.
  if (_isRequireScrew) {
    RuntimeData* bag = RuntimeData::Instance();
    if (bag && bag->IsImplements(PoolName::ScrewDriver)) {
      bag->OnThrowImplementMethod(PoolName::ScrewDriver);
      _isRequireScrew = false;
      Save();
      moveToFace();
    }
    CountItemClick("woonder_box");
    return;
  }
  if (_State == State::None) {
    if (_isRequireOpen) {
      moveToFace();
    } else {
      puzzle_view::PlayAt(Sound::OpenChest, transform(), 1);
      ToggleLid();
    }
    CountItemClick("woonder_box");
    return;
  }
  // The view can still be up with the bars gone; a tap then only swings the lid.
  if (!_isRequireOpen) {
    ToggleLid();
    return;
  }
  const std::string part = msg.size() > ItemMessage::PartName ? msg[ItemMessage::PartName] : "";
  if (!BoxStartsWith(part, kHolePart)) return;
  for (const auto& listen : _ListenMessages)
    if (ListenMessage* l = listen.Get(); l && l->gameObject()->name() == part) {
      TapHole(l->transform()->parent());
      return;
    }
}

// The first tap picks a hole that has a screw, the second names the target. _startTransform and
// _endTransform carry the choice between taps, and both must be cleared before another pick can
// begin.
void WoodenBoxObject::TapHole(platform::Transform* hole) {
  if (!hole) return;
  platform::Transform* start = _startTransform.Get();
  if (!start) {
    if (!HasScrew(*hole)) return;
    _startTransform = hole;
    platform::tween::Scale(hole, hole->localScale() * kBoxPickedScale, 0.1f);
    return;
  }
  // A target is already set while a screw travels, so taps in those 0.1 seconds are dropped.
  if (_endTransform.Get()) return;
  _endTransform = hole;
  platform::Transform* screw = start->Find(kScrew);
  // A filled hole has two children, its clickable part and the screw. Reparenting happens at once,
  // so the child counts are already right when the move ends and the bars are checked.
  if (hole->childCount() != 2 && screw && hole != start) {
    screw->SetParent(hole, true);
    platform::tween::LocalMove(screw, platform::Vec3(0), kBoxScrewSeconds).OnComplete([this, screw, start] {
      // The screw left a hole enlarged by 1.1, so its own scale is set afresh for the new hole.
      screw->SetLocalScale(platform::Vec3(kBoxScrewScale));
      start->SetLocalScale(platform::Vec3(1));
      _startTransform = {};
      _endTransform = {};
      CheckingBarRequire();
      puzzle_view::PlayAt(Sound::ScrewPattern, transform(), 1);
    });
    return;
  }
  // Tapping the same hole again, or a filled one, undoes the pick. The growing tween is killed
  // first, or it could enlarge the hole again after the reset.
  platform::tween::Kill(start);
  start->SetLocalScale(platform::Vec3(1));
  _startTransform = {};
  _endTransform = {};
}

void WoodenBoxObject::moveToFace() {
  _startTransform = {};
  _endTransform = {};
  SetJustLooksState(std::string(JustLooksWord::Quest));
  _State = State::Using;
  AddJustLooksEvent();
  InGameEvent::OnPlayerSoundMethod("open quest");
}

void WoodenBoxObject::CheckingBarRequire() {
  for (const WoodenBarRequire& bar : _barRequires) {
    bool held = false;
    // One filled hole is enough to hold the bar: with child counts 1 and 2 it stays, with 1 and 1
    // it falls.
    for (const auto& hole : bar._requires)
      if (const platform::Transform* h = hole.Get()) held |= h->childCount() == 2;
    platform::Rigidbody* body = BoxBodyOf(bar);
    // A body that is no longer kinematic belongs to a bar that fell earlier; skipping it keeps the
    // lid from being toggled again on later moves.
    if (!body || !body->isKinematic || held) continue;
    body->isKinematic = false;
    platform::Transform* falling = bar._bar.Get();
    platform::tween::DelayedCall(kBoxFallSeconds, [falling] {
      StaticVariable::Hide(falling);
    }).SetTarget(falling);
    CheckingRequire();
  }
}

// Runs after each bar that falls, but goes on to save and open only when no body is kinematic. The
// flag must change before Save, which writes it.
void WoodenBoxObject::CheckingRequire() {
  bool held = false;
  for (const WoodenBarRequire& bar : _barRequires)
    if (const platform::Rigidbody* body = BoxBodyOf(bar)) held |= body->isKinematic;
  _isRequireOpen = held;
  if (held) return;
  Save();
  InGameEvent::OnPlayerSoundMethod("quest complete");
  if (IsJustLooksSubscribed()) puzzle_view::ExitCloseUpView();
  ToggleLid();
}

void WoodenBoxObject::ToggleLid() {
  platform::Transform* lid = _rotation.Get();
  if (!lid) return;
  // Angles just under a full turn count as shut too: 359.5 wraps to -0.5. A lid further off than
  // one degree, even in mid-swing, is sent back to 0.
  const bool shut = std::fabs(BoxWrap180(lid->localEulerAngles().x)) < 1;
  furniture::TurnAbout(lid, 0, shut ? kBoxLidOpenPitch : 0, kBoxLidSeconds);
}

void WoodenBoxObject::OnSceneButton(const std::string& msg) {
  DynamicItemCore::OnSceneButton(msg);
  if (msg == SceneButton::Skip) Skip();
}

void WoodenBoxObject::Skip() {
  for (const WoodenBarRequire& bar : _barRequires) {
    for (const auto& hole : bar._requires)
      if (platform::Transform* h = hole.Get())
        if (platform::Transform* screw = h->Find(kScrew)) StaticVariable::Hide(screw);
    if (platform::Rigidbody* body = BoxBodyOf(bar)) body->isKinematic = false;
  }
  platform::tween::DelayedCall(kBoxSkipSeconds, [this] { CheckingRequire(); }).SetTarget(this);
  // Written at once instead of waiting for the delayed check, so the solved state is on record
  // during that half second.
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {"false", "false"}));
}

void WoodenBoxObject::Update() {
  if (_State == State::None) return;
  platform::Vec3 position;
  if (puzzle_view::InFront(_offSetDistance, _offSetHieght, position)) transform()->SetPosition(position);
  platform::Quat rotation;
  if (puzzle_view::AnchorTurned(_offSet, rotation)) transform()->SetRotation(rotation);
}

void WoodenBoxObject::JustLooksOnExitButton() {
  // Update must stop placing the box before the glide starts, or it would overwrite the position
  // every frame.
  _State = State::None;
  GlideBack(_initalizedPosition);
  DynamicItemCore::JustLooksOnExitButton();
}

void WoodenBoxObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void WoodenBoxObject::Save() {
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(
        SavedRecord::Of(*this, {SavedRecord::Flag(_isRequireScrew), SavedRecord::Flag(_isRequireOpen)}));
}

void WoodenBoxObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  if (SavedRecord::IsFalse(msg, SavedRecord::State)) _isRequireScrew = false;
  // The flags are read separately: "false" then "true" means the tool was used but the bars still
  // hold, so loading stops here.
  if (!SavedRecord::IsFalse(msg, SavedRecord::State + 1)) return;
  _isRequireOpen = false;
  // The bars came off before: they are not left lying across a lid that opens.
  for (const WoodenBarRequire& bar : _barRequires) {
    if (platform::Transform* t = bar._bar.Get()) StaticVariable::Hide(t);
    if (platform::Rigidbody* body = BoxBodyOf(bar)) body->isKinematic = false;
  }
}

}  // namespace sneakout
