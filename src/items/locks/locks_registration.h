#pragma once
// The component types of the code locks (the padlock, the keypad safe, the bedroom safe), for scene
// files.

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterLockTypes(platform::Registry& r);

}  // namespace sneakout
