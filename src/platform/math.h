#pragma once
// Vectors, rotations and colours as the game sees them.
//
// Axes: +X right, +Y up, +Z forward. Rotations compose as in glm (q * v turns v), and Euler angles are
// degrees applied Z first, then X, then Y: pitch down is +X, turning right is +Y. The numbers are those
// of a left-handed editor world; only the view matrix needs to know about handedness, and it flips Z
// once (Camera::ViewMatrix in camera.h).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

Color Lerp(const Color& a, const Color& b, float t);

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

// Euler degrees (x pitch, y yaw, z roll) to a rotation: Ry * Rx * Rz.
Quat QuatFromEuler(const Vec3& degrees);
// The inverse, each angle brought into [0, 360).
Vec3 EulerFromQuat(const Quat& q);
Quat QuatAngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) looks along `forward` with `up` as close to up as possible.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float QuatAngle(const Quat& a, const Quat& b);  // degrees between two rotations
Quat QuatRotateTowards(const Quat& from, const Quat& to, float max_degrees);
Quat QuatSlerp(const Quat& a, const Quat& b, float t);

float Angle(const Vec3& a, const Vec3& b);  // degrees, 0 when either is near zero
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta);
float MoveTowards(float current, float target, float max_delta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, degrees
float LerpAngle(float a, float b, float t);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
// Smooth gradient noise over the plane, about 0 to 1 (0.5 at whole-number points); the same value for
// the same point on every machine.
float PerlinNoise(float x, float y);
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt);

std::string ToString(const Vec3& v);

}  // namespace platform
