#pragma once
// The progress save: one GameSave per difficulty mode, written as JSON into `GameData` of the player
// record. The key names and their order are the file format (field order below = key order); the
// `_`-prefixed keys keep the names older saves carry.

#include <optional>
#include <string>
#include <vector>

#include "core/bus_types.h"
#include "persistence/record_json.h"

namespace sneakout {

// The last known state of one object. ObjectData is written by the object itself: element 0 is its
// scene-object name (equal to ObjectId), element 1 a PoolName value name, the rest its state.
struct ObjectSave {
  std::string ObjectId;
  TextList ObjectData;

  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("ObjectId", self.ObjectId);
    f.Field("ObjectData", self.ObjectData);
  }
};

struct GameSave {
  std::string GameMode;  // the mode this save belongs to; empty once the run was won
  std::vector<ObjectSave> Doors;
  std::vector<ObjectSave> Items;
  bool _requireComputerPassword = true;
  bool _requireLaptopPassword = true;
  int _missionNumber = 0;
  int _missionPosition = 0;

  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("GameMode", self.GameMode);
    f.Field("Doors", self.Doors);
    f.Field("Items", self.Items);
    f.Field("_requireComputerPassword", self._requireComputerPassword);
    f.Field("_requireLaptopPassword", self._requireLaptopPassword);
    f.Field("_missionNumber", self._missionNumber, kNotNegative);
    f.Field("_missionPosition", self._missionPosition, kNotNegative);
  }
};

struct AllOfGameSave {
  std::optional<std::vector<GameSave>> GameModes;  // absent in a text that had no such list

  bool IsNull() const { return !GameModes.has_value(); }

  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("GameModes", self.GameModes);
  }
};

}  // namespace sneakout
