#pragma once
// The saved record of an object, as GameRuntimeData stores it: [scene-object name, PoolName value
// name, state...]. Element 0 is the lookup key; each object writes and reads the rest itself, with
// flags as "True"/"False" read back without regard to case.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/bus_types.h"

namespace sneakout {

class ObjectCore;

class SavedRecord {
 public:
  // State words compared exactly.
  static constexpr std::string_view Claim = "Claim";  // a carried item was picked up
  static constexpr std::string_view Used = "Used";    // ...and later used up
  static constexpr std::string_view Open = "Open";
  static constexpr std::string_view Complete = "Complete";

  static constexpr size_t Name = 0;
  static constexpr size_t Kind = 1;
  static constexpr size_t State = 2;

  // [object name, kind name, state...].
  static TextList Of(const ObjectCore& object, const TextList& state);
  static std::string Flag(bool value) { return value ? "True" : "False"; }
  // Element `index` is "true" in any case; false when it is missing.
  static bool IsTrue(const TextList& record, size_t index);
  // Element `index` is "false" in any case; false when it is missing, so a damaged record changes
  // nothing.
  static bool IsFalse(const TextList& record, size_t index);
  // The element, or the empty text when the record is shorter.
  static std::string_view At(const TextList& record, size_t index);
  // Whether the record is this object's: its element 0 is the object's scene name.
  static bool IsFor(const TextList& record, const ObjectCore& object);
};

}  // namespace sneakout
