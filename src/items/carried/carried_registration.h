#pragma once
// The component types of the carried items, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterCarriedTypes(platform::Registry& r);

}  // namespace sneakout
