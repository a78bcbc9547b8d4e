/*
 * Declares the chore registration; a reference needs only the registry's forward declaration.
 */
#pragma once

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterMiniGameTypes(platform::Registry& registry);

}  // namespace sneakout
