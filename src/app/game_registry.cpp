#include "app/game_registry.h"

#include "audio/audio_types.h"
#include "core/core_types.h"
#include "platform/platform_types.h"
#include "pools/pool_types.h"

namespace sneakout {

void RegisterAllTypes(platform::Registry& registry) {
  platform::RegisterPlatformTypes(registry);
  RegisterCoreTypes(registry);
  RegisterPoolTypes(registry);
  RegisterAudioGameTypes(registry);
}

}  // namespace sneakout
