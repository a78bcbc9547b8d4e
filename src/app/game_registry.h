#pragma once
namespace platform {
class Registry;
}

namespace sneakout {

// Every component type of the platform and the game, once; scene files can name any of them. Also
// installs the run services core's managers reach the game through (app/run_services.h): an engine
// that knows the game's types plays the game.
void RegisterAllTypes(platform::Registry& registry);

}  // namespace sneakout
