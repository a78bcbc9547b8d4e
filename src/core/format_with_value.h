#pragma once

#include <string>

namespace sneakout {

// Each "{0}" in `format` replaced by `value`, as the designers write these texts; "{0:00}" (or
// "{0:D2}") writes at least two digits. Any other format writes the plain number.
std::string FormatWithValue(const std::string& format, int value);

}  // namespace sneakout
