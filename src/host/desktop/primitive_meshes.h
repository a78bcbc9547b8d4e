#pragma once
// The six primitive meshes as vertex and index arrays, in the sizes render.h gives them. Built once on
// the CPU; the renderer uploads them.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace sneakout::desktop {

struct MeshVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  platform::Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  platform::Vec3 bounds_min{0, 0, 0};
  platform::Vec3 bounds_max{0, 0, 0};
};

// Triangles are wound so that, in the world's numbers, cross(b - a, c - a) points out of the surface.
// The view matrix mirrors Z, so on screen that winding is clockwise: draw with glFrontFace(GL_CW).
// Low detail is for round shapes small on screen: fewer rings and segments, same size.
enum class MeshDetail { High, Low };
MeshData BuildPrimitiveMesh(platform::PrimitiveMesh mesh, MeshDetail detail = MeshDetail::High);

}  // namespace sneakout::desktop
