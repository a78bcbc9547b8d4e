#pragma once

namespace platform {
class Registry;
}

namespace sneakout {

// The screen system, the HUD and its buttons.
void RegisterUiTypes(platform::Registry& registry);

}  // namespace sneakout
