#pragma once
// Argument types of the event bus that its listeners' headers need without the bus itself.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {
struct RaycastHit;  // platform/physics.h: point, normal, distance, collider, transform
}

namespace sneakout {

// The kind id of every object; its values are listed with the object pools, which own them.
enum class PoolName : int;

using TextList = std::vector<std::string>;

}  // namespace sneakout
