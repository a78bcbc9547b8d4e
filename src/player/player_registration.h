#pragma once
// The component types of the player, his input and the centre ray, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterPlayerTypes(platform::Registry& r);

}  // namespace sneakout
