/*
 * Keeps a two-winged gate locked until a click finds the gate key in the bag, then swings the
 * wings on that click and later ones. The unlocking click spends the key, reports the mission act
 * and saves a record, from which ImportData restores the unlocked state.
 */
#include "items/furniture/gate_object.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/core/furniture_moves.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kGateTurnSeconds = 0.5f;
constexpr float kGateShutTolerance = 1;

// Read in 0..360, as the wing's transform gives it: a wing at -40 reads 320 and so counts as open.
bool StandsOpen(const platform::Transform* wing) {
  return wing && wing->localEulerAngles().y > kGateShutTolerance;
}

}  // namespace

// Starts locked, so a saved record has to be imported after this or its unlocking is undone.
void GateObject::OnCreate() {
  _ObjectID = PoolName::Gate;
  _Interactive = Interactive::Static;
  _canOpen = false;
  if (platform::GameObject* lock = _lock.Get()) StaticVariable::Show(lock);
}

void GateObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void GateObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_canOpen) {
    ToggleWings();
    return;
  }
  RuntimeData* bag = RuntimeData::Instance();
  if (bag && bag->IsImplements(PoolName::KeyGate)) {
    _canOpen = true;
    if (platform::GameObject* lock = _lock.Get()) StaticVariable::Hide(lock);
    bag->OnThrowImplementMethod(PoolName::KeyGate);
    InGameEvent::OnGameMissionMethod(PoolName::Gate, {"open gate"});
    if (GameRuntimeData* save = GameRuntimeData::Instance())
      save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(true)}));
    ToggleWings();
    return;
  }
  // Without the key only the clicked wing shakes; another part name, or none, does nothing.
  const std::string part = msg.size() > ItemMessage::PartName ? msg[ItemMessage::PartName] : "";
  if (part == "RotationLeft")
    furniture::ShakeRefused(_rotationLeft.Get());
  else if (part == "RotationRight")
    furniture::ShakeRefused(_rotationRight.Get());
}

void GateObject::ToggleWings() {
  platform::Transform* left = _rotationLeft.Get();
  platform::Transform* right = _rotationRight.Get();
  // Judged by the present angle, not by _State: a right wing 20 degrees into its opening swing is
  // already past 1 and turns back to 0.
  furniture::TurnYaw(left, StandsOpen(left) ? 0 : -_targetRotation, kGateTurnSeconds);
  furniture::TurnYaw(right, StandsOpen(right) ? 0 : _targetRotation, kGateTurnSeconds);
}

void GateObject::ImportData(const TextList& msg) {
  // A record for another object, or one whose flag is missing or not true, changes nothing. A
  // restored gate's wings are not turned here; its next click just needs no key.
  if (!SavedRecord::IsFor(msg, *this) || !SavedRecord::IsTrue(msg, SavedRecord::State)) return;
  _canOpen = true;
  if (platform::GameObject* lock = _lock.Get()) StaticVariable::Hide(lock);
}

}  // namespace sneakout
