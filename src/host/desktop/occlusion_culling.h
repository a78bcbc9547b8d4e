#pragma once
// Software occlusion culling: the big opaque pieces near the camera (walls, floors, closed doors) are
// rasterised into a small depth buffer on the CPU, and everything is tested against it before it is
// sent to the GPU. A house seen from inside hides most of itself behind the room's own walls, and a
// software rasteriser (the frame budget is measured on one) pays for every hidden layer it is given.
//
// Depth is NDC z (affine across a triangle on screen). Coverage is sampled at texel centres, so a
// piece can be culled that shows through a gap narrower than a texel (a few pixels).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace sneakout::desktop {

class OcclusionBuffer {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 144;
  static constexpr int kTile = 8;  // texels per side of a coarse tile

  void Begin(const platform::Mat4& view_proj);
  // Triangles of a closed, opaque mesh: `positions` in its local space, `indices` three per triangle,
  // wound as in primitive_meshes.h (front faces only are drawn; `mirrored` when the model matrix turns
  // the winding round).
  void AddOccluder(const platform::Mat4& model, bool mirrored, std::span<const platform::Vec3> positions,
                   std::span<const uint32_t> indices);
  // Call once after the occluders, before the tests.
  void Finish();
  // False when the whole box lies behind what was drawn.
  bool MaybeVisible(const platform::Vec3& centre, const platform::Vec3& extent) const;

  int occluderTriangles() const { return triangles_; }

 private:
  void RasteriseClipped(const platform::Vec4& a, const platform::Vec4& b, const platform::Vec4& c);
  void RasteriseScreen(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c);

  platform::Mat4 view_proj_{1};
  std::vector<float> depth_ = std::vector<float>(kWidth * kHeight, 1.0f);
  std::vector<float> coarse_;  // farthest depth of each tile
  int triangles_ = 0;
  bool mirrored_ = false;
};

}  // namespace sneakout::desktop
