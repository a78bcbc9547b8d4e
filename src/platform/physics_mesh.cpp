// Collision surfaces of the primitive meshes, at the sizes render.h gives them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace platform {

namespace {

void AddQuad(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Revolves a profile of (radius, y) points, listed from the top down, around +Y. Going down the
// profile and round towards +Z keeps cross(b - a, c - a) pointing away from the axis.
std::vector<Vec3> Lathe(const std::vector<std::pair<float, float>>& profile, int segments) {
  std::vector<Vec3> out;
  auto at = [&](size_t ring, int segment) {
    // The remainder brings the last column back to angle 0, so with 24 segments column 24 equals
    // column 0 exactly and the seam has no crack.
    const float angle = 6.2831853f * static_cast<float>(segment % segments) / static_cast<float>(segments);
    const auto [r, y] = profile[ring];
    return Vec3(r * std::cos(angle), y, r * std::sin(angle));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      // On a ring of radius 0, a and b are the same point and this triangle would have no area. A
      // band touching the axis therefore gives one triangle per segment, other bands two.
      if (profile[i].first > 0) out.insert(out.end(), {a, b, c});
      if (profile[i + 1].first > 0) out.insert(out.end(), {a, c, d});
    }
  return out;
}

void AddArc(std::vector<std::pair<float, float>>& profile, float centre_y, float radius, float from, float to,
            int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    const float r = radius * std::sin(a);
    // Float sin(pi) is not quite zero, so tiny radii are snapped to 0 for the pole test in Lathe
    // to work.
    profile.emplace_back(r < 1e-6f ? 0.0f : r, centre_y + radius * std::cos(a));
  }
}

}  // namespace

std::vector<Vec3> PrimitiveMeshTriangles(PrimitiveMesh mesh) {
  constexpr float kPi = 3.14159265f;
  std::vector<Vec3> out;
  switch (mesh) {
    case PrimitiveMesh::Cube: {
      const float h = 0.5f;
      AddQuad(out, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
      AddQuad(out, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
      AddQuad(out, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
      AddQuad(out, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
      AddQuad(out, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
      AddQuad(out, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
      break;
    }
    case PrimitiveMesh::Plane:
      AddQuad(out, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
      break;
    case PrimitiveMesh::Quad:
      // This order makes the front face -Z.
      AddQuad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      break;
    case PrimitiveMesh::Cylinder:
      out = Lathe({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, 24);
      break;
    case PrimitiveMesh::Sphere: {
      std::vector<std::pair<float, float>> profile;
      AddArc(profile, 0, 0.5f, 0, kPi, 12);
      out = Lathe(profile, 24);
      break;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<std::pair<float, float>> profile;
      AddArc(profile, 0.5f, 0.5f, 0, kPi / 2, 6);
      // The first arc ends at y = 0 + 0.5 and this one starts at -0.5, both at radius 0.5, so
      // Lathe joins them with the straight wall.
      AddArc(profile, -0.5f, 0.5f, kPi / 2, kPi, 6);
      out = Lathe(profile, 24);
      break;
    }
  }
  return out;
}

}  // namespace platform
