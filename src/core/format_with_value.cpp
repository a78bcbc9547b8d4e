#include "core/format_with_value.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace sneakout {

namespace {

// The digits of `value`, at least `width` of them (zero-padded after any minus sign).
std::string Padded(int value, size_t width) {
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// The width a placeholder's format asks for: "00" and "D2" both mean two digits; anything else none.
// A text is no place for more than a few dozen digits, whatever the format says.
size_t FormatWidth(std::string_view format) {
  constexpr size_t kMostDigits = 32;
  if (!format.empty() && format.find_first_not_of('0') == std::string_view::npos)
    return std::min(format.size(), kMostDigits);
  if (format.size() >= 2 && format.size() <= 4 && (format[0] == 'D' || format[0] == 'd') &&
      format.find_first_not_of("0123456789", 1) == std::string_view::npos)
    return std::min(static_cast<size_t>(std::stoi(std::string(format.substr(1)))), kMostDigits);
  return 0;
}

}  // namespace

std::string FormatWithValue(const std::string& format, int value) {
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size();) {
    if (format.compare(i, 2, "{0") == 0) {
      const size_t close = format.find('}', i);
      const std::string_view inside = close == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(format).substr(i + 2, close - i - 2);
      if (close != std::string::npos && (inside.empty() || inside[0] == ':')) {
        out += Padded(value, inside.empty() ? 0 : FormatWidth(inside.substr(1)));
        i = close + 1;
        continue;
      }
    }
    out += format[i++];
  }
  return out;
}

}  // namespace sneakout
