#include "app/game_registry.h"

#include "app/run_services.h"

#include "audio/audio_types.h"
#include "core/core_types.h"
#include "items/carried/carried_types.h"
#include "items/core/item_core_types.h"
#include "items/furniture/furniture_types.h"
#include "persistence/persistence_types.h"
#include "platform/platform_types.h"
#include "player/player_types.h"
#include "pools/pool_types.h"
#include "world/world_types.h"

namespace sneakout {

void RegisterAllTypes(platform::Registry& registry) {
  InstallRunServices();
  platform::RegisterPlatformTypes(registry);
  RegisterCoreTypes(registry);
  RegisterPersistenceTypes(registry);
  RegisterItemCoreTypes(registry);
  RegisterFurnitureTypes(registry);
  RegisterCarriedTypes(registry);
  RegisterPoolTypes(registry);
  RegisterAudioGameTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterWorldTypes(registry);
}

}  // namespace sneakout
