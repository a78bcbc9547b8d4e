/*
 * Turns rotations into Euler angles and back, measures angles and eases values towards a target.
 * Nothing is kept between calls; the one value carried over is the velocity that the caller of
 * SmoothDamp holds. The stepping and blending functions build on the measuring ones:
 * QuatRotateTowards divides by QuatAngle, and LerpAngle goes through DeltaAngle and Repeat.
 */
#include "platform/math.h"

#include <algorithm>
#include <cstdio>

#include <glm/gtc/noise.hpp>

namespace platform {

// `t` is not clamped, so values outside 0..1 extrapolate past either colour.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat QuatFromEuler(const Vec3& d) {
  const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a value just below 0 can round to exactly 360.
  if (r >= 360.0f) r -= 360.0f;
  // Snap tiny negative zero and float noise so 90.00001 reads as 90 in saved poses.
  if (std::fabs(r - std::round(r)) < 1e-4f) r = std::round(r);
  // The snap can itself land on 360 (359.99995 rounds up), which must read as 0 to stay inside [0,
  // 360).
  if (r >= 360.0f) r = 0;
  return r;
}

Vec3 EulerFromQuat(const Quat& q_in) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q_in));
  // glm is column-major: m[col][row].
  auto at = [&](int row, int col) { return m[col][row]; };
  // In Ry * Rx * Rz this element is -sin(x). Rounding can push it just past 1, where asin gives
  // NaN, hence the clamp.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down, yaw and roll turn about the same line and cannot be told apart,
    // so yaw takes the whole turn and roll is 0.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-6f) return QuatIdentity();
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return QuatIdentity();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Angles under roughly 0.16 degrees read as exactly 0; QuatRotateTowards relies on that to
  // finish on `to` and not divide by zero.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat QuatSlerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

Quat QuatRotateTowards(const Quat& from, const Quat& to, float max_degrees) {
  const float angle = QuatAngle(from, to);
  if (angle == 0.0f) return to;
  return QuatSlerp(from, to, std::min(1.0f, max_degrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = Angle(from, to);
  // Turning from +Z to +X about +Y gives +90, the reverse -90.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= max_delta || dist < 1e-9f) return target;
  return current + d / dist * max_delta;
}

float MoveTowards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

// floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 Repeat gives 340, which becomes -20; exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float PerlinNoise(float x, float y) { return 0.5f + 0.5f * glm::perlin(Vec2(x, y)); }

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Approximates e^-x, the decay of a critically damped spring.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float max_change = max_speed * smooth_time;
  // Limits the pull, not the step: with max_speed 10 and smooth_time 0.3, a gap of 8 counts as 3.
  change = std::clamp(change, -max_change, max_change);
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = (current - change) + (change + temp) * exp;
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

std::string ToString(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace platform
