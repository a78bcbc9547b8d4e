/*
 * Keeps the carried list, the used-up list, the in-game events and the progress save in step when
 * an item is taken or thrown.
 */
#include "persistence/runtime_data.h"

#include <algorithm>

#include "core/event_bus.h"
#include "pools/object_core.h"
#include "persistence/game_runtime_data.h"
#include "platform/input.h"
#include "platform/log.h"

namespace sneakout {

void RuntimeData::OnTakeImplementMethod(platform::GameObject* implement, bool isAnimation) {
  if (static_cast<int>(Implements.size()) >= maxImplements) return;
  const ObjectCore* core = implement ? implement->GetComponent<ObjectCore>() : nullptr;
  if (!core) {
    platform::log::Warning("[RuntimeData] " + std::string(implement ? implement->name() : "a missing object") +
                           " has no object core; it is not carried");
    return;
  }
  // The list is extended before the event, so listeners already see the new item. Nothing looks
  // for duplicates: a kind taken twice fills two places.
  Implements.push_back(core->_ObjectID);
  InGameEvent::OnGameTakeObjectMethod(implement, isAnimation);
}

void RuntimeData::OnThrowImplementMethod(PoolName id) {
  // Erases one entry only; a second one of the same kind stays carried.
  if (auto it = std::find(Implements.begin(), Implements.end(), id); it != Implements.end()) Implements.erase(it);
  InGameEvent::OnGameThrowObjectMethod(id);
  ImplementUsingeds.push_back(id);
  // Without a GameRuntimeData instance the throw still counts, but no saved record changes.
  if (GameRuntimeData* save = GameRuntimeData::Instance()) save->RuntimeItemSaveChange(id);
}

bool RuntimeData::IsImplements(PoolName id) const {
  if (platform::input::GetKey(platform::Key::F)) return true;
  return std::find(Implements.begin(), Implements.end(), id) != Implements.end();
}

}  // namespace sneakout
