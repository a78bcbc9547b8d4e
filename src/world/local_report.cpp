#include "world/local_report.h"

#include "platform/physics.h"
#include "world/enviroment_system.h"

namespace sneakout {
namespace {

// The one place the report goes. A scene without a room system (a test room, a tool) has nobody to
// tell, and a room system made up on the spot would know no rooms: the report stops here then.
void InRoom(Room roomId) {
  if (EnviromentSystem* rooms = EnviromentSystem::Existing()) rooms->InRoom(roomId);
}

}  // namespace

void LocalReport::OnTriggerStay(platform::Collider& other) {
  if (other.name().starts_with(kNpcNamePrefix)) return;
  InRoom(RoomId);
}

}  // namespace sneakout
