#pragma once
namespace platform {
class Registry;
}

namespace sneakout {

// Every component type of the platform and the game, once; scene files can name any of them.
void RegisterAllTypes(platform::Registry& registry);

}  // namespace sneakout
