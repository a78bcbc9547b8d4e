/*
 * Registers the persistence components under the names scene files use; a renamed entry is no
 * longer found by scenes that name it.
 */
#include "persistence/persistence_registration.h"

#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterPersistenceTypes(platform::Registry& r) {
  r.Add<GameRuntimeData>("GameRuntimeData");
  r.Add<FirebaseRuntimeData>("FirebaseRuntimeData");
  r.Add<RuntimeData>("RuntimeData");
}

}  // namespace sneakout
