/*
 * Opens, holds and closes the close-up views of objects that are only looked at. A click that
 * passes the guards stores the state word and calls AddJustLooksEvent, which sets _State to Using
 * and subscribes the object to the scene buttons and the look drag. From then on Update puts the
 * object at the centre of the view on every frame. While _State is None each Update returns at
 * once, which leaves the transform free for the glide home.
 */
#include "items/closeup/view_objects.h"

#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"

namespace sneakout {
namespace {

constexpr float kCubeDeadZone = 0.1f;

// A view opens only from an ordinary click, with no other view open.
bool ViewIgnoresClick(const TextList& msg) {
  // Opening a second view would move DynamicItemCore::Viewed to the new object while the first
  // still follows the camera, so a click during a view is dropped.
  return furniture::IsJustLooks() || msg.empty();
}

}  // namespace

// --- ViewObject -----------------------------------------------------------------------------------------

void ViewObject::OnCreate() {
  // No _ObjectID is set here, unlike in the other classes below: this class serves several kinds,
  // and the id comes from its reflected field.
  CloseUpObject::OnCreate();
  _Mechanism = Mechanism::JustLook;
  RememberPose();
}

void ViewObject::OnListenMessage(const TextList& msg) {
  if (ViewIgnoresClick(msg)) return;
  CountItemClick(firebase_message);
  SetJustLooksState(std::string(JustLooksWord::None));
  AddJustLooksEvent();
  InGameEvent::OnGameMissionMethod(_ObjectID, {""});
}

void ViewObject::Update() {
  if (_State == State::None) return;
  // The offset is along the world's vertical, not the camera's: with the centre at (0, 2, 3) and
  // the default offset of 1 the object is held at (0, 3, 3). Without a CenterHandle it stays where
  // it is.
  if (const CenterHandle* center = CenterHandle::Existing())
    transform()->SetPosition(center->GetPosition(_distanceFromCamera) + platform::Vec3(0, _offsetYFromCamera, 0));
}

// --- AlarmObject ----------------------------------------------------------------------------------------

void AlarmObject::OnCreate() {
  CloseUpObject::OnCreate();
  _ObjectID = PoolName::Alarm;
  _Mechanism = Mechanism::JustLook;
  RememberPose();
}

void AlarmObject::OnListenMessage(const TextList& msg) {
  if (!furniture::IsDefaultGame() || ViewIgnoresClick(msg)) return;
  CountItemClick("alarm_clock");
  SetJustLooksState(std::string(JustLooksWord::None));
  AddJustLooksEvent();
  // Paired with OnExit in JustLooksOnExitButton: an exit that skipped that call would leave the
  // parts in their viewed state.
  ForEachPart(&ListenMessage::OnView);
}

void AlarmObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing()) transform()->SetPosition(center->GetPosition());
}

// The glide only starts here and runs over the next frames. The base call then sets _State to
// None, without which Update would pull the clock back to the camera on each of them.
void AlarmObject::JustLooksOnExitButton() {
  GlideBack(_initalizedPosition);
  ForEachPart(&ListenMessage::OnExit);
  DynamicItemCore::JustLooksOnExitButton();
}

// --- PaperObject ----------------------------------------------------------------------------------------

void PaperObject::OnCreate() {
  HandledObject::OnCreate();
  _ObjectID = PoolName::Paper;
  _Mechanism = Mechanism::JustLook;
  RememberPose();
}

void PaperObject::OnListenMessage(const TextList& msg) {
  if (ViewIgnoresClick(msg)) return;
  CountItemClick("birthday_paper");
  SetJustLooksState(std::string(JustLooksWord::None));
  AddJustLooksEvent();
}

void PaperObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing()) transform()->SetPosition(center->GetPosition());
}

// --- RubixObject ----------------------------------------------------------------------------------------

void RubixObject::OnCreate() {
  CloseUpObject::OnCreate();
  _ObjectID = PoolName::Rubix;
  _Mechanism = Mechanism::JustLook;
  RememberPose();
}

void RubixObject::OnListenMessage(const TextList& msg) {
  if (!furniture::IsDefaultGame() || ViewIgnoresClick(msg)) return;
  CountItemClick("rubix");
  SetJustLooksState(std::string(JustLooksWord::None));
  InGameEvent::OnPlayerSoundMethod("open quest");
  AddJustLooksEvent();
  ForEachPart(&ListenMessage::OnStandard);
}

void RubixObject::JustLooksOnJoyStickRotationed(platform::Vec2 movement) {
  if (glm::length(movement) <= kCubeDeadZone) return;
  const float offset = -movement.x * _rotationSpeed;
  if (offset == _rotationOffset) return;
  _rotationOffset = offset;
  _isRotation = true;
}

void RubixObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing())
    transform()->SetPosition(center->GetPosition(_distanceFromCamera));
  // Clearing the flag makes each recorded offset count for one frame. If several changes arrive
  // between two frames, only the last is applied.
  if (_isRotation) {
    _isRotation = false;
    transform()->Rotate(platform::Vec3(0, _rotationOffset, 0), platform::Space::World);
  }
}

// --- TVRemoteObject -------------------------------------------------------------------------------------

void TVRemoteObject::OnCreate() {
  HandledObject::OnCreate();
  _ObjectID = PoolName::TVRemote;
  _Mechanism = Mechanism::CenterLook;
  RememberPose();
}

// The lit buttons are found by position, so the order of the remote's children matters. With fewer
// than two children the result is null, and both callers then skip the lighting.
platform::GameObject* TVRemoteObject::LitButtons() const {
  return transform()->childCount() > 1 ? transform()->GetChild(1)->gameObject() : nullptr;
}

void TVRemoteObject::OnListenMessage(const TextList& msg) {
  // The size check keeps msg[TapWord] below within range; the word shown comes from the click
  // itself.
  if (_State == State::Using || msg.size() <= ItemMessage::TapWord) return;
  if (platform::GameObject* lit = LitButtons()) StaticVariable::Show(lit);
  _State = State::Using;
  SetJustLooksState(msg[ItemMessage::TapWord]);
  AddJustLooksEvent();
}

void TVRemoteObject::Update() {
  if (_State == State::None) return;
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return;
  transform()->SetPosition(center->GetPosition());
  // The half turn is multiplied on the right, so it is made about the view's own vertical axis and
  // holds however the camera is tilted. Written every frame, it replaces any other rotation while
  // the remote is held.
  transform()->SetRotation(center->GetRotation() * platform::QuatFromEuler(platform::Vec3(0, 180, 0)));
}

void TVRemoteObject::JustLooksOnExitButton() {
  if (platform::GameObject* lit = LitButtons()) StaticVariable::Hide(lit);
  HandledObject::JustLooksOnExitButton();
}

}  // namespace sneakout
