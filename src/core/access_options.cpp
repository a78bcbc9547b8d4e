/*
 * Keeps whole-number options in the settings store, with one table holding the default and limits
 * of each key. The named getters go through Get, which looks the key up, uses the default when
 * there is no engine or no stored value, and clamps the rest; Set clamps before writing. No value
 * is cached here, so each read goes back to the store.
 */
#include "core/access_options.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace sneakout {
namespace {

struct AccessOptionRange {
  const char* key;
  int fallback, min, max;
};
// The fallback of -1 lies outside 0..1, so it can only mean that no choice is stored: a stored -1
// is clamped to 0 and reads as off.
constexpr AccessOptionRange kAccessOptionRanges[] = {
    {AccessOptions::kInterfaceScale, 100, AccessOptions::kScaleMin, AccessOptions::kScaleMax},
    {AccessOptions::kHoldCrouch, 0, 0, 1},
    {AccessOptions::kLookSpeed, 100, AccessOptions::kLookMin, AccessOptions::kLookMax},
    {AccessOptions::kInvertLook, 0, 0, 1},
    {AccessOptions::kSubtitles, -1, 0, 1},
    {AccessOptions::kCaptions, -1, 0, 1},
};

bool (*access_sound_off)() = nullptr;

const AccessOptionRange* RangeOf(std::string_view key) {
  for (const AccessOptionRange& r : kAccessOptionRanges)
    if (key == r.key) return &r;
  return nullptr;
}

// Takes what Get returned: 0 or 1 decides, -1 asks the installed query, and with no query the
// answer is off.
bool AutoOn(int stored) {
  if (stored >= 0) return stored == 1;
  return access_sound_off && access_sound_off();
}

}  // namespace

int AccessOptions::Get(std::string_view key) {
  const AccessOptionRange* range = RangeOf(key);
  if (!range) return 0;
  if (!platform::HasCurrent()) return range->fallback;
  const platform::SettingsStore& store = platform::Current().settings();
  if (!store.HasKey(key)) return range->fallback;
  // An edited or old store may hold anything: out of range is brought back into it.
  return std::clamp(store.GetInt(key), range->min, range->max);
}

void AccessOptions::Set(std::string_view key, int value) {
  const AccessOptionRange* range = RangeOf(key);
  if (!range) {
    platform::log::Warning("[AccessOptions] no option named " + std::string(key));
    return;
  }
  if (!platform::HasCurrent()) return;
  platform::Current().settings().SetInt(key, std::clamp(value, range->min, range->max));
}

void AccessOptions::ResetAll() {
  if (!platform::HasCurrent()) return;
  // Deleting the keys is what brings subtitles and captions back to -1; writing that default
  // through Set would clamp it to 0.
  for (const AccessOptionRange& r : kAccessOptionRanges) platform::Current().settings().DeleteKey(r.key);
}

int AccessOptions::InterfaceScalePercent() {
  return Get(kInterfaceScale);
}
bool AccessOptions::HoldCrouch() {
  return Get(kHoldCrouch) == 1;
}
float AccessOptions::LookSpeed() {
  return static_cast<float>(Get(kLookSpeed)) / 100.0f;
}
bool AccessOptions::InvertLook() {
  return Get(kInvertLook) == 1;
}
bool AccessOptions::Subtitles() {
  return AutoOn(Get(kSubtitles));
}
bool AccessOptions::Captions() {
  return AutoOn(Get(kCaptions));
}

void AccessOptions::SetSoundOffQuery(bool (*query)()) {
  access_sound_off = query;
}

}  // namespace sneakout
