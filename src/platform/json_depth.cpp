/*
 * Measures nesting in one pass with a counter and two flags, without checking that the text is
 * valid JSON.
 */
#include "platform/json_depth.h"

namespace platform {

int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      // An escaped quote must not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > kMaxJsonNesting) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Unmatched closers are ignored, so "]][" still gives 1.
      --depth;
    }
  }
  return deepest;
}

}  // namespace platform
