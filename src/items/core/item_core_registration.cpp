/*
 * Adds the object core's one component type to the registry by name.
 */
#include "items/core/item_core_registration.h"

#include "items/core/none_object.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterItemCoreTypes(platform::Registry& r) {
  r.Add<NoneObject>("NoneObject");
}

}  // namespace sneakout
