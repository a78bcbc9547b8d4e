#pragma once
// The component types of the house's doors and furniture, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterFurnitureTypes(platform::Registry& r);

}  // namespace sneakout
