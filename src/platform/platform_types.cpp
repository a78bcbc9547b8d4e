/*
 * Defines RegisterPlatformTypes as a call that leaves the registry unchanged.
 */
#include "platform/platform_types.h"

#include "platform/registry.h"

namespace platform {

void RegisterPlatformTypes(Registry& registry) { (void)registry; }

}  // namespace platform
