/*
 * Adds two component types to the caller's registry, each under a literal spelled like its class.
 */
#include "world/world_types.h"

#include "platform/registry.h"
#include "world/enviroment_system.h"
#include "world/location_manager.h"

namespace sneakout {

void RegisterWorldTypes(platform::Registry& r) {
  r.Add<EnviromentSystem>("EnviromentSystem");
  r.Add<LocationManager>("LocationManager");
}

}  // namespace sneakout
