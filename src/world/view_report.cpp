#include "world/view_report.h"

#include "platform/physics.h"

namespace sneakout {
namespace {

// The room system (`EnviromentSystem.ViewRoom`) takes these reports once a build has one; until then
// they stop here. It is the one place the call goes.
void ViewRoom(Room /*roomId*/, bool /*isEnter*/) {}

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
