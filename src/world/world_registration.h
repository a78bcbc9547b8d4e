#pragma once
// The component types of the rooms, their room and view volumes and the parents' routes, for scene
// files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterWorldTypes(platform::Registry& r);

}  // namespace sneakout
