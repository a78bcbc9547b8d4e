#include "world/view_report.h"

#include "platform/physics.h"
#include "world/enviroment_system.h"

namespace sneakout {
namespace {

// The one place the reports go; as with the room volumes, a scene without a room system has nobody to
// tell.
void ViewRoom(Room roomId, bool isEnter) {
  if (EnviromentSystem* rooms = EnviromentSystem::Existing()) rooms->ViewRoom(roomId, isEnter);
}

}  // namespace

void ViewReport::OnTriggerEnter(platform::Collider& other) {
  if (other.name().starts_with(kNpcNamePrefix)) return;
  ViewRoom(RoomId, true);
}

void ViewReport::OnTriggerExit(platform::Collider& other) {
  if (other.name().starts_with(kNpcNamePrefix)) return;
  ViewRoom(RoomId, false);
}

}  // namespace sneakout
