/*
 * Adds the two pool component types to a type registry, each under its class name.
 */
#include "pools/pool_registration.h"

#include "platform/registry.h"
#include "pools/pool_by_id.h"
#include "pools/pool_manager.h"

namespace sneakout {

void RegisterPoolTypes(platform::Registry& r) {
  r.Add<PoolManager>("PoolManager");
  r.Add<PoolByID>("PoolByID");
}

}  // namespace sneakout
