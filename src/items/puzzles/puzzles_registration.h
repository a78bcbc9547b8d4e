#pragma once
// The component types of the puzzles and hiding places, for scene files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterPuzzleTypes(platform::Registry& r);

}  // namespace sneakout
