/*
 * Builds an object's saved text record and reads fields back from one. The flag readers go through
 * a bounds-checked lookup, so a missing element reads as empty text, which counts as neither true
 * nor false.
 */
#include "items/core/saved_record.h"

#include <cctype>

#include "pools/object_core.h"
#include "platform/registry.h"

namespace sneakout {

TextList SavedRecord::Of(const ObjectCore& object, const TextList& state) {
  TextList record{object.name(), std::string(platform::EnumToString(object._ObjectID))};
  record.insert(record.end(), state.begin(), state.end());
  return record;
}

namespace {

// Only `text` is lowered, so `lower` must already be lower case: "TRUE" matches "true". The
// unsigned char cast keeps negative values out of tolower, where they are undefined.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

}  // namespace

bool SavedRecord::IsTrue(const TextList& record, size_t index) {
  return EqualsIgnoringCase(At(record, index), "true");
}

bool SavedRecord::IsFalse(const TextList& record, size_t index) {
  return EqualsIgnoringCase(At(record, index), "false");
}

std::string_view SavedRecord::At(const TextList& record, size_t index) {
  return index < record.size() ? std::string_view(record[index]) : std::string_view();
}

bool SavedRecord::IsFor(const TextList& record, const ObjectCore& object) {
  return !record.empty() && record[Name] == object.name();
}

}  // namespace sneakout
