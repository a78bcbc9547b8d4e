#include "world/local_report.h"

#include "platform/physics.h"

namespace sneakout {
namespace {

// The room system (`EnviromentSystem.InRoom`) takes this report once a build has one; until then the
// report stops here. It is the one place the call goes.
void InRoom(Room /*roomId*/) {}

}  // namespace

void LocalReport::OnTriggerStay(platform::Collider& other) {
  if (other.name().starts_with(kNpcNamePrefix)) return;
  InRoom(RoomId);
}

}  // namespace sneakout
