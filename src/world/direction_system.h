#pragma once
// The guidance of the house: it knows every interactive object and door, restores them from the
// progress save, and points at things: the hint picks the nearest object Tom has not found yet, the
// way to a mission points at the named object. An object Tom clicks counts as found.
//
// The lists are set in the scene. An entry of `_allOfObjects` is an object reference rather than a
// component one, so the list can name an object whose own component has not landed yet; such an
// entry (and one that is gone) is skipped wherever the list is read.
//
// The pointer and target markers are the HUD's (they sit above the guidance): each fills its own
// field when it starts, and the guidance reaches it as a ScreenMarker. Without them the calls are
// skipped.

#include <optional>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class DoorObject;
class GameManager;
class ItemCore;
class ScreenMarker;

class DirectionSystem : public MonoSingleton<DirectionSystem> {
 public:
  std::vector<platform::Handle<platform::GameObject>> _allOfObjects;  // the interactive objects
  std::vector<platform::Handle<DoorObject>> _allOfDoors;
  platform::Handle<platform::GameObject> _PointerFindObject;    // the hint pointer; may be empty
  platform::Handle<platform::GameObject> _PointerTargetObject;  // the target marker; may be empty
  platform::Handle<GameManager> _gameManager;                   // found on first use

  template <class F>
  static void Reflect(F& f) {
    f.Field("_allOfObjects", &DirectionSystem::_allOfObjects);
    f.Field("_allOfDoors", &DirectionSystem::_allOfDoors);
    f.Field("_PointerFindObject", &DirectionSystem::_PointerFindObject);
    f.Field("_PointerTargetObject", &DirectionSystem::_PointerTargetObject);
  }

  // The progress save applied to the doors and objects of the lists.
  void CreateFromGameSave();

  // The first door of `_allOfDoors` named `doorId`, or null.
  DoorObject* getDoor(const std::string& doorId) const;
  // The first live entry of `_allOfObjects` that is an ItemCore named `itemId`, or null.
  ItemCore* getItem(const std::string& itemId) const;

  // The hint: the nearest object not found yet (ties: the one listed first) is pointed at and
  // outlined, and counts as found.
  void FindObject();
  // Points at the object (or door) named `msg` among those not found yet; nothing when there is none.
  void FindObject(const std::string& msg);
  // Tom clicked `object`: it counts as found and the markers leave it.
  void OnInteractObjectMethod(ItemCore* object);
  // Shuts the named door; logs "Door <name> not found" when there is none.
  void CloseDoorByName(const std::string& doorName);
  // What is pointed at now, or null.
  platform::Transform* GetTargetObject() const { return _targetResponse.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Built on first use: the objects, then (when the way builds it) the doors. It only shrinks.
  void BuildFindObjects(bool withDoors);
  void SwitchOutline(platform::Transform* target, bool on) const;
  void Point(platform::Transform* found);
  platform::Transform* PlayerTransform();
  static ScreenMarker* MarkerOn(const platform::Handle<platform::GameObject>& object);

  std::optional<std::vector<platform::Handle<platform::Transform>>> findObjects;
  platform::Handle<platform::Transform> _targetResponse;
};

}  // namespace sneakout
