/*
 * Keeps a shrinking list of things not yet found and steers the hint from it. Both FindObject
 * overloads build the list on first use, choose an entry and hand it to Point, which removes it,
 * sends the pointer marker to it and outlines it. Clicks arrive through the ItemCore::OnInteract
 * event and remove entries as well. `_targetResponse` remembers the outlined transform so that the
 * next hint can switch its outline off.
 */
#include "world/direction_system.h"

#include <limits>

#include "core/game_manager.h"
#include "items/core/item_core.h"
#include "items/furniture/door_object.h"
#include "platform/log.h"
#include "world/game_save_restore.h"
#include "world/screen_marker.h"

namespace sneakout {
namespace {

// Accepts null, so SwitchOutline can be called with no current target.
ItemCore* ItemOf(const platform::Transform* t) {
  return t ? t->gameObject()->GetComponent<ItemCore>() : nullptr;
}

}  // namespace

// Clicks are heard only while the component is enabled; OnDisable must name the same method to
// undo this.
void DirectionSystem::OnEnable() {
  ItemCore::OnInteract.Add(this, &DirectionSystem::OnInteractObjectMethod);
}

void DirectionSystem::OnDisable() {
  ItemCore::OnInteract.Remove(this, &DirectionSystem::OnInteractObjectMethod);
}

void DirectionSystem::OnDestroy() {
  ItemCore::OnInteract.Remove(this, &DirectionSystem::OnInteractObjectMethod);
  MonoSingleton<DirectionSystem>::OnDestroy();
}

// A door that is gone still takes a null entry, while a gone object is left out; a live object
// without an ObjectCore adds a null.
void DirectionSystem::CreateFromGameSave() {
  std::vector<IRestorableDoor*> doors;
  for (const auto& door : _allOfDoors) doors.push_back(door.Get());
  std::vector<ObjectCore*> objects;
  for (const auto& object : _allOfObjects)
    if (platform::GameObject* o = object.Get()) objects.push_back(o->GetComponent<ObjectCore>());
  GameSaveRestore::CreateFromGameSave(doors, objects);
}

DoorObject* DirectionSystem::getDoor(const std::string& doorId) const {
  for (const auto& handle : _allOfDoors)
    if (DoorObject* door = handle.Get(); door && door->name() == doorId) return door;
  return nullptr;
}

ItemCore* DirectionSystem::getItem(const std::string& itemId) const {
  for (const auto& handle : _allOfObjects) {
    platform::GameObject* object = handle.Get();
    if (!object || object->name() != itemId) continue;
    // A namesake without an ItemCore does not end the search.
    if (ItemCore* item = object->GetComponent<ItemCore>()) return item;
  }
  return nullptr;
}

void DirectionSystem::BuildFindObjects(bool withDoors) {
  // An existing list is kept even when empty, so found things do not return. `withDoors` therefore
  // matters only on the call that builds it.
  if (findObjects) return;
  findObjects.emplace();
  for (const auto& handle : _allOfObjects)
    if (platform::GameObject* object = handle.Get()) findObjects->push_back(object->transform());
  if (!withDoors) return;
  for (const auto& handle : _allOfDoors)
    if (DoorObject* door = handle.Get()) findObjects->push_back(door->transform());
}

platform::Transform* DirectionSystem::PlayerTransform() {
  // An empty handle is looked up again on each call, so a manager that appears later is picked up.
  if (!_gameManager) _gameManager = GameManager::Instance();
  GameManager* gm = _gameManager.Get();
  return gm ? gm->_PlayerTransform.Get() : nullptr;
}

ScreenMarker* DirectionSystem::MarkerOn(const platform::Handle<platform::GameObject>& object) {
  platform::GameObject* o = object.Get();
  return o ? o->GetComponent<ScreenMarker>() : nullptr;
}

void DirectionSystem::SwitchOutline(platform::Transform* target, bool on) const {
  // A DoorObject is an ItemCore too, so doors are outlined the same way.
  if (ItemCore* item = ItemOf(target)) item->Outline(on);
}

// The found transform becomes the one pointed at: it is found for good, the pointer goes to it and it
// is outlined.
void DirectionSystem::Point(platform::Transform* found) {
  _targetResponse = found;
  // Needs the list built, which both callers do first. Every entry for this transform goes,
  // duplicates included.
  std::erase_if(*findObjects, [found](const auto& t) { return t.Get() == found; });
  if (ScreenMarker* pointer = MarkerOn(_PointerFindObject)) pointer->FindObject(found);
  SwitchOutline(found, true);
}

void DirectionSystem::FindObject() {
  BuildFindObjects(false);
  // The old outline goes before the search, so with no player or nothing left to find, no target
  // remains.
  if (platform::Transform* pointed = _targetResponse.Get()) {
    SwitchOutline(pointed, false);
    _targetResponse.Reset();
  }
  platform::Transform* player = PlayerTransform();
  if (!player) return;
  const platform::Vec3 from = player->position();
  platform::Transform* nearest = nullptr;
  // Any finite distance beats infinity: with 5, 2 and 2, `best` becomes 5, then 2, and the third
  // entry changes nothing.
  float best = std::numeric_limits<float>::infinity();
  for (const auto& handle : *findObjects) {
    platform::Transform* t = handle.Get();
    if (!t) continue;
    // Strictly nearer: of two at the same distance the one listed first stays.
    const float d = glm::distance(from, t->position());
    if (d < best) {
      best = d;
      nearest = t;
    }
  }
  if (nearest) Point(nearest);
}

void DirectionSystem::FindObject(const std::string& msg) {
  BuildFindObjects(true);
  platform::Transform* found = nullptr;
  for (const auto& handle : *findObjects)
    if (platform::Transform* t = handle.Get(); t && t->gameObject()->name() == msg) {
      found = t;
      break;
    }
  // An unknown name leaves the current target outlined. So does repeating the current target's
  // name, unless another entry shares it, because Point has already removed it.
  if (!found) return;
  // Must precede Point, which overwrites `_targetResponse`.
  SwitchOutline(_targetResponse.Get(), false);
  Point(found);
  platform::log::Info("find object " + msg);
}

void DirectionSystem::OnInteractObjectMethod(ItemCore* object) {
  if (!object) return;
  platform::Transform* clicked = object->transform();
  if (findObjects) std::erase_if(*findObjects, [clicked](const auto& t) { return t.Get() == clicked; });
  // The markers are checked separately, so one that is absent does not keep the other from being
  // told.
  if (ScreenMarker* pointer = MarkerOn(_PointerFindObject)) pointer->DisableFindObject(clicked);
  if (ScreenMarker* target = MarkerOn(_PointerTargetObject)) target->DisableFindObject(clicked);
}

void DirectionSystem::CloseDoorByName(const std::string& doorName) {
  if (DoorObject* door = getDoor(doorName)) {
    door->CloseDoor();
    return;
  }
  platform::log::Info("Door " + doorName + " not found");
}

}  // namespace sneakout
