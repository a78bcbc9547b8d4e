#pragma once
// One limit on how deeply any JSON text the game reads may nest its lists and objects: scenes,
// templates, settings, the saved records, input journals. Parsing a text that nests tens of thousands
// deep works, but copying the result recurses once per level and runs out of stack, so such a text
// is refused before it is parsed. Far deeper than anything the game writes or a designer needs.

#include <string_view>

namespace platform {

inline constexpr int kMaxJsonNesting = 1000;

// The deepest nesting of '[' and '{' in `text`, not counting those inside strings. It stops counting
// once past `kMaxJsonNesting`, so a huge text costs one pass at most.
int JsonNestingDepth(std::string_view text);

// True when `text` nests deeper than kMaxJsonNesting.
inline bool JsonNestsTooDeep(std::string_view text) {
  return JsonNestingDepth(text) > kMaxJsonNesting;
}

}  // namespace platform
