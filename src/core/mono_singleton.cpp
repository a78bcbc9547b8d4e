/*
 * Supplies the type names used in the singleton templates' messages.
 */
#include "core/mono_singleton.h"

namespace sneakout {

std::string SingletonTypeName(const std::type_info& type) {
  return platform::TypeName(type);
}

}  // namespace sneakout
