/*
 * Registers the lock components under the names by which scene files ask for them, so each string
 * must match those files.
 */
#include "items/locks/locks_registration.h"

#include "items/locks/padlock_object.h"
#include "items/locks/safe_bed_room_object.h"
#include "items/locks/safe_object.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterLockTypes(platform::Registry& r) {
  r.Add<PadlockObject>("PadlockObject");
  r.Add<SafeObject>("SafeObject");
  r.Add<SafeBedRoomObject>("SafeBedRoomObject");
}

}  // namespace sneakout
