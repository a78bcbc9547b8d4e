/*
 * Declares the call that adds the effect components to a registry.
 */
#pragma once

namespace platform {
class Registry;
}

namespace sneakout {

void RegisterEffectTypes(platform::Registry& r);

}  // namespace sneakout
