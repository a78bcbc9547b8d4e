#pragma once
// Vectors and rotations edited one component at a time.

#include "platform/math.h"

namespace sneakout {

class VectorExtensions {
 public:
  using Vec2 = platform::Vec2;
  using Vec3 = platform::Vec3;
  using Quat = platform::Quat;

  static Vec2 Create2D(float x, float y) { return {x, y}; }
  static Vec3 Create3D(float x, float y, float z) { return {x, y, z}; }
  static Vec2 WithX(Vec2 v, float x) { return {x, v.y}; }
  static Vec2 WithY(Vec2 v, float y) { return {v.x, y}; }
  static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
  static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
  static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
  static Vec3 WithXZ(Vec3 v, float x, float z) { return {x, v.y, z}; }
  static Vec2 AddX(Vec2 v, float x) { return {v.x + x, v.y}; }
  static Vec2 AddY(Vec2 v, float y) { return {v.x, v.y + y}; }
  static Vec3 AddX(Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
  static Vec3 AddY(Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
  static Vec3 AddZ(Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
  static Vec2 ScaleRate(Vec2 v, float s) { return v * s; }
  static Vec3 ScaleRate(Vec3 v, float s) { return v * s; }
  // The input is not used: the result is (s, s, s) whatever it was.
  static Vec3 ScaleValue(Vec3 /*v*/, float s) { return {s, s, s}; }

  // Rotations are edited in Euler degrees, each angle first brought into 0..360.
  static Quat WithX(Quat q, float degrees);
  static Quat WithY(Quat q, float degrees);
  static Quat WithZ(Quat q, float degrees);
  static Quat AddY(Quat q, float degrees);
  static Quat AddZ(Quat q, float degrees);
  static Quat Add(Quat q, Vec3 offset_degrees);
};

}  // namespace sneakout
