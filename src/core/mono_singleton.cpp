#include "core/mono_singleton.h"

namespace sneakout {

std::string SingletonTypeName(const std::type_info& type) {
  std::string name = platform::detail::DemangledName(type.name());
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace sneakout
