#pragma once
// The component types of the objects lifted into the close-up view, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterCloseUpTypes(platform::Registry& r);

}  // namespace sneakout
