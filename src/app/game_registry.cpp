/*
 * Fills the given registry with the component types of the platform and the game by calling one
 * registration function per module, and keeps no state here. Both ways of running call it before
 * the first frame, the headless one ahead of starting its host and the windowed one from its
 * prepare hook.
 */
#include "app/game_registry.h"

#include "app/run_services.h"

#include "audio/audio_registration.h"
#include "core/core_registration.h"
#include "effects/effects_registration.h"
#include "items/carried/carried_registration.h"
#include "items/closeup/closeup_registration.h"
#include "items/computers/computers_registration.h"
#include "items/core/item_core_registration.h"
#include "items/furniture/furniture_registration.h"
#include "items/locks/locks_registration.h"
#include "items/puzzles/puzzles_registration.h"
#include "minigames/minigames_registration.h"
#include "monetization/monetization_registration.h"
#include "npc/npc_registration.h"
#include "persistence/persistence_registration.h"
#include "platform/platform_registration.h"
#include "player/player_registration.h"
#include "pools/pool_registration.h"
#include "ui/ui_registration.h"
#include "world/world_registration.h"

namespace sneakout {

// A type added to a module listed here belongs in that module's own function; a new module needs
// both its include and its call. InstallRunServices takes no registry.
void RegisterAllTypes(platform::Registry& registry) {
  InstallRunServices();
  platform::RegisterPlatformTypes(registry);
  RegisterCoreTypes(registry);
  RegisterPersistenceTypes(registry);
  RegisterItemCoreTypes(registry);
  RegisterFurnitureTypes(registry);
  RegisterCarriedTypes(registry);
  RegisterPuzzleTypes(registry);
  RegisterCloseUpTypes(registry);
  RegisterLockTypes(registry);
  RegisterComputerTypes(registry);
  RegisterPoolTypes(registry);
  RegisterAudioGameTypes(registry);
  RegisterEffectTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterWorldTypes(registry);
  RegisterNpcTypes(registry);
  RegisterUiTypes(registry);
  RegisterMiniGameTypes(registry);
  RegisterMonetizationTypes(registry);
}

}  // namespace sneakout
