#pragma once
// Shorthands for the log's error and success lines.

#include <string_view>

#include "platform/log.h"

namespace sneakout {

class LogSystem {
 public:
  static void LogError(std::string_view text) { platform::log::Error(text); }
  static void LogSuccess(std::string_view text) { platform::log::Success(text); }
};

}  // namespace sneakout
