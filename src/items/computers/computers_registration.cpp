/*
 * Registers both computer classes under strings equal to their class names, for lookup by name.
 */
#include "items/computers/computers_registration.h"

#include "items/computers/computer_object.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterComputerTypes(platform::Registry& r) {
  r.Add<ComputerObject>("ComputerObject");
  r.Add<LaptopObject>("LaptopObject");
}

}  // namespace sneakout
