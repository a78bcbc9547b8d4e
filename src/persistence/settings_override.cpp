/*
 * Keeps flags as the integers 1 and 0 in the current engine's settings; with no engine, writes are
 * dropped and reads give the caller's default.
 */
#include "persistence/settings_override.h"

#include "platform/engine.h"

namespace sneakout {

void SettingsOverride::SetBool(std::string_view key, bool value) {
  if (!platform::HasCurrent()) return;
  platform::Current().settings().SetInt(key, value ? 1 : 0);
}

bool SettingsOverride::GetBool(std::string_view key, bool defaultValue) {
  if (!platform::HasCurrent()) return defaultValue;
  return platform::Current().settings().GetInt(key, defaultValue ? 1 : 0) != 0;
}

}  // namespace sneakout
