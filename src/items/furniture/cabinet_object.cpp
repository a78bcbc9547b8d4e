/*
 * A click names a part, Find turns the name into an entry, and that entry's type decides whether
 * its handle turns or slides. GetState looks up the same names.
 */
#include "items/furniture/cabinet_object.h"

#include "items/core/item_messages.h"
#include "items/core/furniture_moves.h"

namespace sneakout {
namespace {

constexpr float kWingSeconds = 0.5f;
constexpr float kDrawerSeconds = 0.2f;

}  // namespace

void CabinetObject::OnCreate() {
  _ObjectID = PoolName::Cabinet;
}

void CabinetObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

// The first entry with that name wins; entries without a _Cabinet are skipped.
CabinetObject::CabinetInfo* CabinetObject::Find(const std::string& part) {
  for (CabinetInfo& info : _Infos)
    if (info._Cabinet && info._Cabinet->gameObject()->name() == part) return &info;
  return nullptr;
}

// A name that matches no entry gets the object's own _State.
ItemCore::State CabinetObject::GetState(const std::string& name) const {
  for (const CabinetInfo& info : _Infos)
    if (info._Cabinet && info._Cabinet->gameObject()->name() == name) return info._State;
  return _State;
}

void CabinetObject::OnListenMessage(const TextList& msg) {
  if (msg.size() <= ItemMessage::PartName) return;
  CabinetInfo* info = Find(msg[ItemMessage::PartName]);
  if (!info) return;
  const bool opening = info->_State == State::None;
  // The state flips before the move starts, so a click halfway through picks the opposite target.
  info->_State = opening ? State::Using : State::None;
  const float to = opening ? info->_Target : info->_Default;
  platform::Transform* handle = info->_Handle.Get();
  if (!handle) return;
  switch (info->_Type) {
    case CabinetType::Wings:
      furniture::TurnYawLevel(handle, to, kWingSeconds);
      break;
    case CabinetType::Drawer: {
      platform::Vec3 position = handle->localPosition();
      // The direction's value is the axis index; the other two axes keep their current position.
      position[static_cast<int>(info->_Direction)] = to;
      furniture::MoveLocal(handle, position, kDrawerSeconds);
      break;
    }
    case CabinetType::None:
      break;
  }
}

}  // namespace sneakout
