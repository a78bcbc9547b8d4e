#pragma once
// One-time flags (tutorial steps shown, hints seen) in the host's settings store, as integers 1 or 0.

#include <string_view>

namespace sneakout {

class SettingsOverride {
 public:
  static void SetBool(std::string_view key, bool value);
  // True for any non-zero value; `defaultValue` when the key is absent.
  static bool GetBool(std::string_view key, bool defaultValue = false);
};

}  // namespace sneakout
