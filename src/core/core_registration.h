#pragma once
// The component types of the game core, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterCoreTypes(platform::Registry& r);

}  // namespace sneakout
