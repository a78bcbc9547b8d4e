#include "app/game_registry.h"

#include "platform/platform_types.h"

namespace sneakout {

void RegisterAllTypes(platform::Registry& registry) { platform::RegisterPlatformTypes(registry); }

}  // namespace sneakout
