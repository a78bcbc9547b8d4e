#pragma once

namespace platform {
class Registry;
}

namespace sneakout {

// Tom's computer and his father's laptop.
void RegisterComputerTypes(platform::Registry& registry);

}  // namespace sneakout
