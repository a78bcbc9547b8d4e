/*
 * Edits rotations by way of Euler angles: the quaternion is turned into degrees, one or more
 * angles are replaced or offset, and the result is turned back. EulerInCircle gives these edits
 * the same starting range.
 */
#include "core/vector_extensions.h"

#include <cmath>

namespace sneakout {

namespace {
platform::Vec3 EulerInCircle(const platform::Quat& q) {
  platform::Vec3 e = platform::EulerFromQuat(q);
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so -450 becomes -90 here and 270 after the next step.
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
  }
  return e;
}
}  // namespace

platform::Quat VectorExtensions::WithX(Quat q, float degrees) {
  Vec3 e = EulerInCircle(q);
  e.x = degrees;
  return platform::QuatFromEuler(e);
}
platform::Quat VectorExtensions::WithY(Quat q, float degrees) {
  Vec3 e = EulerInCircle(q);
  e.y = degrees;
  return platform::QuatFromEuler(e);
}
platform::Quat VectorExtensions::WithZ(Quat q, float degrees) {
  Vec3 e = EulerInCircle(q);
  e.z = degrees;
  return platform::QuatFromEuler(e);
}
platform::Quat VectorExtensions::AddY(Quat q, float degrees) {
  return Add(q, {0, degrees, 0});
}
platform::Quat VectorExtensions::AddZ(Quat q, float degrees) {
  return Add(q, {0, 0, degrees});
}
platform::Quat VectorExtensions::Add(Quat q, Vec3 offset_degrees) {
  // The offset is added angle by angle, not composed as a second rotation. The sum is not wrapped
  // again: 350 plus 20 gives 370, the same turn as 10.
  return platform::QuatFromEuler(EulerInCircle(q) + offset_degrees);
}

}  // namespace sneakout
