/*
 * Non-template steps behind the singleton templates: naming a type for logs, and detaching an
 * object before marking it persistent.
 */
#include "core/mono_singleton.h"

namespace sneakout {

std::string SingletonTypeName(const std::type_info& type) {
  return platform::TypeName(type);
}

void detail::KeepAcrossLoads(platform::GameObject& object) {
  if (object.transform()->parent()) object.transform()->SetParent(nullptr, true);
  platform::Current().DontDestroyOnLoad(&object);
}

}  // namespace sneakout
