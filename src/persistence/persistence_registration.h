#pragma once
// The component types of the persistence layer, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterPersistenceTypes(platform::Registry& r);

}  // namespace sneakout
