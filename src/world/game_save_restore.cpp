/*
 * Puts saved door and item records back onto live scene objects. The argument-free overload
 * gathers the objects from the scene and hands them to the main one, which reads both saved lists,
 * restores the doors, then lets the items import their own records. Item records are also used in
 * the door pass, because they tell whether a door's key was used up. Without run data nothing is
 * touched.
 */
#include "world/game_save_restore.h"

#include <string>

#include "items/core/item_core.h"
#include "items/core/restorable_door.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

IRestorableDoor* FindDoor(const std::vector<IRestorableDoor*>& doors, const std::string& name) {
  for (IRestorableDoor* door : doors)
    if (door && door->DoorName() == name) return door;
  return nullptr;
}

// An object that is not an ItemCore fails the cast and is passed over, even if its name matches.
ItemCore* FindItem(const std::vector<ObjectCore*>& objects, const std::string& name) {
  for (ObjectCore* object : objects)
    if (auto* item = dynamic_cast<ItemCore*>(object); item && item->name() == name) return item;
  return nullptr;
}

// Whether the door's lock is gone: it required nothing when saved, or the item it required was used up.
bool IsUnlocked(const std::string& required, const std::vector<ObjectSave>& items) {
  if (required == "None") return true;
  for (const ObjectSave& item : items) {
    if (SavedRecord::At(item.ObjectData, SavedRecord::Kind) != required) continue;
    // The first record of the required kind decides; a second key of that kind further on is not
    // looked at.
    return SavedRecord::At(item.ObjectData, SavedRecord::State) == SavedRecord::Used;
  }
  // No record of the key: it was never picked up, which is how every run begins once Tom has tried a
  // locked door. The door stays locked; nothing went wrong.
  platform::log::Info("Không tìm thấy " + required);
  return false;
}

}  // namespace

void GameSaveRestore::CreateFromGameSave(const std::vector<IRestorableDoor*>& doors,
                                         const std::vector<ObjectCore*>& objects) {
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (!save) return;
  const std::vector<ObjectSave> items = save->GameItemInfomation();
  const std::vector<ObjectSave> savedDoors = save->GetDoorInfomation();

  for (const ObjectSave& entry : savedDoors) {
    IRestorableDoor* door = FindDoor(doors, entry.ObjectId);
    if (!door) continue;
    // State is used as an index below, so a record needs at least State + 1 entries. A shorter one
    // would be read past its end.
    if (entry.ObjectData.size() <= SavedRecord::State) {
      platform::log::Warning("[GameSaveRestore] the saved record of door " + entry.ObjectId +
                             " has no state; the door is left as it is");
      continue;
    }
    // This only lifts a requirement. A door that stays locked keeps whatever the scene gave it,
    // and its open or closed state is still applied below.
    if (IsUnlocked(entry.ObjectData[SavedRecord::Kind], items)) door->DisableRequire();
    const std::string& state = entry.ObjectData[SavedRecord::State];
    // Any other state text neither opens nor closes the door.
    if (state == "Using")
      door->OpenDoor();
    else if (state == "None")
      door->CloseDoor();
  }

  // Two records with the same id both go to the first item of that name, in saved order.
  for (const ObjectSave& entry : items)
    if (ItemCore* item = FindItem(objects, entry.ObjectId)) item->ImportData(entry.ObjectData);
}

void GameSaveRestore::CreateFromGameSave() {
  std::vector<IRestorableDoor*> doors;
  std::vector<ObjectCore*> objects;
  for (ItemCore* item : platform::Current().FindObjectsOfType<ItemCore>(true)) {
    // A door goes into the first list only, so the item pass never calls ImportData on it.
    if (auto* door = dynamic_cast<IRestorableDoor*>(item))
      doors.push_back(door);
    else
      objects.push_back(item);
  }
  CreateFromGameSave(doors, objects);
}

}  // namespace sneakout
