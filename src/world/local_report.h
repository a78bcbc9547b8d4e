#pragma once
// The room volumes. Each trigger volume of a room ("phong...") carries a LocalReport naming its room;
// the player reads it to know which room he has entered and the NPCs to know where they are, and it
// tells the room system, every physics step, that the player is inside.

#include <span>
#include <string_view>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

// The rooms of the house. The value names are the texts of the room-change event and of the game
// phase ("Bathroom"), so they never change. It lives beside the volumes that name it so that the
// player and the NPCs can read a volume without the room system.
enum class Room {
  None = 0,
  LivingRoom = 1,
  MasterBedroom = 2,
  Kitchen = 3,
  Bedroom = 4,
  LockedRoom = 5,
  Garage = 6,
  Bathroom = 7,
  DryingRoom = 8
};

inline std::span<const platform::EnumEntry<Room>> EnumTable(Room) {
  static constexpr platform::EnumEntry<Room> kTable[] = {
      {Room::None, "None"},         {Room::LivingRoom, "LivingRoom"}, {Room::MasterBedroom, "MasterBedroom"},
      {Room::Kitchen, "Kitchen"},   {Room::Bedroom, "Bedroom"},       {Room::LockedRoom, "LockedRoom"},
      {Room::Garage, "Garage"},     {Room::Bathroom, "Bathroom"},     {Room::DryingRoom, "DryingRoom"}};
  return kTable;
}

// Colliders whose object name begins with this are NPCs: the volumes report the player only.
inline constexpr std::string_view kNpcNamePrefix = "NPC";

class LocalReport : public platform::Component {
 public:
  Room RoomId = Room::None;

  template <class F>
  static void Reflect(F& f) {
    f.Field("RoomId", &LocalReport::RoomId);
  }

  void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace sneakout
