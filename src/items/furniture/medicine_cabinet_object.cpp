/*
 * Turns clicks on a two-winged cabinet into door swings, once the object in _require reports its
 * lock open. OnListenMessage asks IsHeldShut and then passes the wing named in the message to
 * Swing. No open flag is stored for either wing: Swing reads the wing's present angle, so the two
 * move independently.
 */
#include "items/furniture/medicine_cabinet_object.h"

#include <cmath>

#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/furniture/cabinet_lock.h"
#include "platform/log.h"

namespace sneakout {
namespace {

constexpr float kCabinetTurnSeconds = 0.5f;
constexpr float kCabinetSoundVolume = 0.5f;
constexpr float kLeftOpenYaw = 90;
constexpr float kRightOpenYaw = -90;
// Angles read back from a rotation are never exactly 0: a wing within this of it is shut.
constexpr float kCabinetShutTolerance = 0.5f;

}  // namespace

void MedicineCabinetObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::MedicineCabinet;
  _Mechanism = Mechanism::None;
  for (platform::Transform* wing : {_rotationLeft.Get(), _rotationRight.Get()})
    if (wing) wing->SetLocalRotation(platform::QuatIdentity());
}

void MedicineCabinetObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

// The lock is found by its interface among the padlock's components, and the first living one
// decides.
bool MedicineCabinetObject::IsHeldShut() const {
  const platform::GameObject* padlock = _require.Get();
  if (padlock)
    for (const auto& component : padlock->components())
      if (const auto* lock = dynamic_cast<const ICabinetLock*>(component.get()); lock && component->IsAlive())
        return lock->IsLocked();
  // A cabinet that cannot find its lock stays shut: opening it would hand out what the lock guards.
  platform::log::Warning("[MedicineCabinetObject] " + gameObject()->name() + ": no padlock to ask" +
                         (padlock ? " on " + padlock->name() : std::string()) + "; it stays shut");
  return true;
}

void MedicineCabinetObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("medicine_cabinet");
  // The click is counted before this test, so tries on a locked cabinet count too. The size test
  // keeps the index below in range.
  if (IsHeldShut() || msg.size() <= ItemMessage::PartName) return;
  const std::string& part = msg[ItemMessage::PartName];
  if (part == "_rotationLeft")
    Swing(_rotationLeft.Get(), kLeftOpenYaw);
  else if (part == "_rotationRight")
    Swing(_rotationRight.Get(), kRightOpenYaw);
}

void MedicineCabinetObject::Swing(platform::Transform* wing, float openYaw) {
  if (!wing) return;
  // Taking the absolute value lets 90 on the left and -90 on the right both count as open. A wing
  // caught mid-swing, say at 40, is turned back to 0.
  if (std::abs(furniture::SignedYaw(wing)) > kCabinetShutTolerance) {
    furniture::PlayAt(Sound::CloseDoor, transform(), kCabinetSoundVolume);
    furniture::TurnYaw(wing, 0, kCabinetTurnSeconds);
  } else {
    furniture::PlayAt(Sound::OpenDoor, transform(), kCabinetSoundVolume);
    furniture::TurnYaw(wing, openYaw, kCabinetTurnSeconds);
  }
}

}  // namespace sneakout
