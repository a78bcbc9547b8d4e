#pragma once
// The component types of the people of the house, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterNpcTypes(platform::Registry& r);

}  // namespace sneakout
