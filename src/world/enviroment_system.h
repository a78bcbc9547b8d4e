#pragma once
// The rooms of the house: which one the player is in, which ones he could see into, and which room
// objects are therefore switched on. Also the level's event objects (the ball-shooting targets), which
// the HUD opens and closes by name.
//
// The room volumes (LocalReport) tell it every physics step which room holds the player; the view
// volumes (ViewReport) tell it when he steps to or from a place from which a room can be seen. Every
// `_caculateRoomInterval` seconds the visibility pass keeps the player's room on, and each viewed room
// on while one of its doors stands open.
//
// A room object holds geometry only (walls, floor, furniture, lights). Whatever is interactive lives
// outside the room objects: an object switched off with its room would stop its moves and sounds
// halfway, and would miss the notices it only hears while enabled (the replay that shuts every door
// and drawer after a defeat, the game-state changes). tools/validate-level checks the house for it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "items/furniture/door_object.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "world/local_report.h"

namespace sneakout {

// One room of the house: the object that the pass switches, and the doors it can be seen through.
struct RoomInfo {
  Room _Room = Room::None;
  platform::Handle<platform::GameObject> _RoomObject;
  // The doors it can be seen through; a door is open while its `_State` is Using. A door that is gone
  // counts as if the room had no such door.
  std::vector<platform::Handle<DoorObject>> _DoorObjects;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_Room", &RoomInfo::_Room);
    f.Field("_RoomObject", &RoomInfo::_RoomObject);
    f.Field("_DoorObjects", &RoomInfo::_DoorObjects);
  }
};

class EnviromentSystem : public MonoSingleton<EnviromentSystem> {
 public:
  using Room = ::sneakout::Room;

  Room _Room = Room::None;                          // the player's current room
  platform::Handle<platform::Transform> _CenterCamera;  // the player camera, from the first frame
  // Held for a distance and angle culling that the game does not do.
  float _cullingDistance = 50;
  float _cullingAngle = 70;
  uint32_t _occlusionLayers = 1u << 31;
  std::vector<RoomInfo> _RoomInfo;
  float _caculateRoomTimer = 0;
  float _caculateRoomInterval = 0.1f;
  bool _isCullingDistance = true;  // the visibility pass runs
  std::vector<Room> _viewRooms;    // rooms whose view volume holds the player, each once
  std::vector<platform::Handle<platform::Transform>> _Events;  // level event objects, by object name

  template <class F>
  static void Reflect(F& f) {
    f.Field("_cullingDistance", &EnviromentSystem::_cullingDistance);
    f.Field("_cullingAngle", &EnviromentSystem::_cullingAngle);
    f.Field("_occlusionLayers", &EnviromentSystem::_occlusionLayers);
    f.Field("_RoomInfo", &EnviromentSystem::_RoomInfo);
    f.Field("_caculateRoomInterval", &EnviromentSystem::_caculateRoomInterval);
    f.Field("_isCullingDistance", &EnviromentSystem::_isCullingDistance);
    f.Field("_Events", &EnviromentSystem::_Events);
  }

  void Start() override;
  void Update() override;

  // The player is in `roomId` (a room volume reports it every physics step he stays in it); a change is
  // announced on the bus (OnChangeRoom) with the room's name. While he still stands in the volume of
  // the room he is in, another room's volume does not take him over: in a doorway his body is in two
  // volumes at once, and each step would otherwise swap the room there and back, with news each time.
  void InRoom(Room roomId);
  // The player stepped into (or out of) a view volume of `roomId`. The room is listed once however
  // many of its volumes hold him, and leaving any one of them takes it out.
  void ViewRoom(Room roomId, bool isEnter);
  // The visibility pass, with `roomId` as the player's room.
  void CheckingAllRoom(Room roomId);
  // Both go through the deferred show and hide, and only when the flag would change.
  void ShowRoom(const RoomInfo& rInfo);
  void HideRoom(const RoomInfo& rInfo);

  // Shows the event objects named `eventName` and hides every other one; "" hides them all.
  void OpenEventByName(const std::string& eventName);
  platform::Transform* GetEventObjectByName(const std::string& eventName) const;

 private:
  static bool HasOpenDoor(const RoomInfo& rInfo, bool* hasDoors);
  static uint32_t Bit(Room room) { return 1u << static_cast<int>(room); }

  // The rooms whose volumes reported him in the physics step `_reportStep`, and in the step before.
  int64_t _reportStep = -1;
  uint32_t _roomsThisStep = 0;
  uint32_t _roomsLastStep = 0;
};

}  // namespace sneakout
