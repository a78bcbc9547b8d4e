/*
 * Declares the call that adds the pool component types to a registry.
 */
#pragma once
namespace platform {
class Registry;
}

namespace sneakout {

void RegisterPoolTypes(platform::Registry& registry);

}  // namespace sneakout
