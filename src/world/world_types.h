#pragma once
// The component types of the rooms and the parents' routes, for scene files. The room and view
// volumes (LocalReport, ViewReport) are registered with the player's types, which read them too.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterWorldTypes(platform::Registry& r);

}  // namespace sneakout
