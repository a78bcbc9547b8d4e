#pragma once
// Applies the progress save of the current mode to a scene's doors and interactive objects: the
// restore the guidance runs when a saved run is continued (and, with an empty save, when a new run
// starts). Doors are unlocked, opened or closed here; every other object reads its own record back
// in its ImportData.

#include <vector>

namespace sneakout {

class IRestorableDoor;
class ObjectCore;

class GameSaveRestore {
 public:
  // With the guidance's lists: doors and objects are matched by scene-object name, first match wins;
  // null entries and entries without a match are skipped.
  static void CreateFromGameSave(const std::vector<IRestorableDoor*>& doors, const std::vector<ObjectCore*>& objects);
  // With every door and interactive object of the current scene, inactive ones included, in scene
  // order: for a scene that has no guidance to hold the lists.
  static void CreateFromGameSave();
};

}  // namespace sneakout
