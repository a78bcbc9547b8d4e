#pragma once
// Where Tom is put once a run is playing (--place-tom X,Y,Z,YAW): for a level designer checking one
// corner of the house, and for the drawing benchmark, which must look at the parents.

#include <optional>
#include <string_view>

#include "platform/math.h"

namespace sneakout {

struct TomSpot {
  platform::Vec3 at{0, 0, 0};  // his body's origin, where his eyes are
  float yaw = 0;               // degrees, as the developer overlay shows "facing"
};

// Four finite numbers separated by commas; nothing otherwise.
std::optional<TomSpot> ParseTomSpot(std::string_view text);

// Puts him there when the game is in play; false while it is not yet (call again next frame).
bool PlaceTom(const TomSpot& spot);

}  // namespace sneakout
