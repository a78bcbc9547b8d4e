/*
 * Declares the registration function; Registry is only forward-declared, as a reference suffices.
 */
#pragma once
namespace platform {
class Registry;
}

namespace sneakout {

void RegisterMonetizationTypes(platform::Registry& r);

}  // namespace sneakout
