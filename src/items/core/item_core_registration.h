#pragma once
// The component types of the object core, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterItemCoreTypes(platform::Registry& r);

}  // namespace sneakout
