/*
 * Tracks the player's room from per-step volume reports and, on a timer, switches room objects on
 * or off to match. InRoom and ViewRoom only update state; the next pass from Update reads it and
 * applies it through ShowRoom and HideRoom. Event objects are handled separately, by name and at
 * once.
 */
#include "world/enviroment_system.h"

#include <algorithm>
#include <cmath>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/static_variable.h"
#include "items/furniture/door_object.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace sneakout {

void EnviromentSystem::Start() {
  const GameManager* game = GameManager::Instance();
  if (const platform::Camera* camera = game ? game->_playerCamera.Get() : nullptr) {
    _CenterCamera = camera->transform();
    // Replaces the loaded value; without a camera that value stays.
    _cullingDistance = camera->farClipPlane;
  }
}

void EnviromentSystem::Update() {
  if (!_isCullingDistance) return;
  _caculateRoomTimer += platform::Current().time().deltaTime;
  if (_caculateRoomTimer > _caculateRoomInterval) {
    // Restarts from zero and drops the overshoot: with a 0.1 s interval and 0.04 s frames, a pass
    // runs every third frame, at 0.12 s.
    _caculateRoomTimer = 0;
    CheckingAllRoom(_Room);
  }
}

void EnviromentSystem::InRoom(Room roomId) {
  const platform::TimeState& time = platform::Current().time();
  // Rounded because the float quotient can land just below a whole step, and truncating would then
  // give the previous step.
  const auto step = static_cast<int64_t>(std::llround(time.fixedTime / time.fixedDeltaTime));
  if (step != _reportStep) {
    // Reports from an older step than the previous one do not count, so a gap in reports releases
    // the current room.
    _roomsLastStep = step == _reportStep + 1 ? _roomsThisStep : 0;
    _roomsThisStep = 0;
    _reportStep = step;
  }
  _roomsThisStep |= Bit(roomId);
  // Say A is current, and A and B both report in step 100 but only B from then on. In step 101 the
  // last-step mask still holds A, so nothing changes; in step 102 it holds only B, and B takes
  // over.
  if (roomId == _Room || (_roomsLastStep & Bit(_Room))) return;
  _Room = roomId;
  GameEvent::OnChangeRoomMethod(std::string(platform::EnumToString(roomId)));
}

void EnviromentSystem::ViewRoom(Room roomId, bool isEnter) {
  const auto listed = std::find(_viewRooms.begin(), _viewRooms.end(), roomId);
  if (isEnter && listed == _viewRooms.end())
    _viewRooms.push_back(roomId);
  else if (!isEnter && listed != _viewRooms.end())
    _viewRooms.erase(listed);
}

bool EnviromentSystem::HasOpenDoor(const RoomInfo& rInfo, bool* hasDoors) {
  *hasDoors = false;
  for (const auto& door : rInfo._DoorObjects) {
    if (!door) continue;
    *hasDoors = true;
    if (door->_State == ItemCore::State::Using) return true;
  }
  return false;
}

void EnviromentSystem::CheckingAllRoom(Room roomId) {
  for (const RoomInfo& rInfo : _RoomInfo) {
    if (rInfo._Room == roomId) {
      ShowRoom(rInfo);
      continue;
    }
    if (std::find(_viewRooms.begin(), _viewRooms.end(), rInfo._Room) == _viewRooms.end()) {
      HideRoom(rInfo);
      continue;
    }
    bool hasDoors = false;
    const bool open = HasOpenDoor(rInfo, &hasDoors);
    // A viewed room with no live door has nothing to close it off, so it stays on.
    if (!hasDoors || open)
      ShowRoom(rInfo);
    else
      HideRoom(rInfo);
  }
}

void EnviromentSystem::ShowRoom(const RoomInfo& rInfo) {
  platform::GameObject* room = rInfo._RoomObject.Get();
  if (room && !room->activeSelf()) StaticVariable::Show(room);
}

void EnviromentSystem::HideRoom(const RoomInfo& rInfo) {
  platform::GameObject* room = rInfo._RoomObject.Get();
  if (room && room->activeSelf()) StaticVariable::Hide(room);
}

void EnviromentSystem::OpenEventByName(const std::string& eventName) {
  // Every object with a matching name is shown, whereas GetEventObjectByName returns only the
  // first.
  for (const auto& event : _Events) {
    platform::Transform* t = event.Get();
    if (!t) continue;
    if (t->gameObject()->name() == eventName)
      StaticVariable::Show(t);
    else
      StaticVariable::Hide(t);
  }
}

platform::Transform* EnviromentSystem::GetEventObjectByName(const std::string& eventName) const {
  for (const auto& event : _Events)
    if (platform::Transform* t = event.Get(); t && t->gameObject()->name() == eventName) return t;
  return nullptr;
}

}  // namespace sneakout
