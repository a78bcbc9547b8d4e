#include "app/game_registry.h"

#include "core/core_types.h"
#include "platform/platform_types.h"

namespace sneakout {

void RegisterAllTypes(platform::Registry& registry) {
  platform::RegisterPlatformTypes(registry);
  RegisterCoreTypes(registry);
}

}  // namespace sneakout
