#include "host/desktop/occlusion_culling.h"

#include <algorithm>
#include <cmath>

namespace sneakout::desktop {

namespace {

using platform::Vec3;
using platform::Vec4;

// The near plane in GL clip space is z = -w; points with z + w below this are clipped.
constexpr float kNearEpsilon = 1e-5f;

}  // namespace

void OcclusionBuffer::Begin(const platform::Mat4& view_proj) {
  view_proj_ = view_proj;
  std::fill(depth_.begin(), depth_.end(), 1.0f);
  triangles_ = 0;
}

void OcclusionBuffer::AddOccluder(const platform::Mat4& model, bool mirrored, std::span<const Vec3> positions,
                                  std::span<const uint32_t> indices) {
  const platform::Mat4 mvp = view_proj_ * model;
  mirrored_ = mirrored;
  // Small meshes (a cube has 24 corners): transform every vertex once.
  std::array<Vec4, 64> clip{};
  if (positions.size() > clip.size()) return;
  for (size_t i = 0; i < positions.size(); ++i) clip[i] = mvp * Vec4(positions[i], 1);
  for (size_t t = 0; t + 2 < indices.size(); t += 3)
    RasteriseClipped(clip[indices[t]], clip[indices[t + 1]], clip[indices[t + 2]]);
}

void OcclusionBuffer::RasteriseClipped(const Vec4& a, const Vec4& b, const Vec4& c) {
  const Vec4 in[3] = {a, b, c};
  float dist[3];
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    dist[i] = in[i].z + in[i].w - kNearEpsilon;
    inside += dist[i] >= 0 ? 1 : 0;
  }
  if (inside == 0) return;
  Vec4 poly[4];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (dist[i] >= 0) poly[n++] = in[i];
    if ((dist[i] >= 0) != (dist[j] >= 0)) {
      const float t = dist[i] / (dist[i] - dist[j]);
      poly[n++] = in[i] + (in[j] - in[i]) * t;
    }
  }
  Vec3 screen[4];
  for (int i = 0; i < n; ++i) {
    const float inv_w = 1.0f / poly[i].w;
    screen[i] = Vec3((poly[i].x * inv_w * 0.5f + 0.5f) * kWidth, (poly[i].y * inv_w * 0.5f + 0.5f) * kHeight,
                     std::min(poly[i].z * inv_w, 1.0f));
  }
  for (int i = 1; i + 1 < n; ++i) RasteriseScreen(screen[0], screen[i], screen[i + 1]);
}

void OcclusionBuffer::RasteriseScreen(Vec3 a, Vec3 b, Vec3 c) {
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  // Front faces of an unmirrored object are clockwise on screen (see primitive_meshes.h); the far
  // side of a closed box can never be nearer than its near side.
  if ((mirrored_ ? -area : area) >= -1e-8f) return;
  // Rows from the lowest vertex up; each row fills the span between the triangle's edges there.
  if (a.y > b.y) std::swap(a, b);
  if (a.y > c.y) std::swap(a, c);
  if (b.y > c.y) std::swap(b, c);
  const int y0 = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(c.y - 0.5f)) - 1);
  if (y0 > y1) return;
  ++triangles_;
  // Depth is affine on screen: z = za + dzdx (x - ax) + dzdy (y - ay).
  const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  const float dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / d;
  const float dzdy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / d;
  auto x_at = [](const Vec3& p, const Vec3& q, float y) {
    return q.y == p.y ? p.x : p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
  };
  for (int y = y0; y <= y1; ++y) {
    const float fy = static_cast<float>(y) + 0.5f;
    float xl = x_at(a, c, fy);
    float xr = fy < b.y ? x_at(a, b, fy) : x_at(b, c, fy);
    if (xl > xr) std::swap(xl, xr);
    const int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(xr - 0.5f)) - 1);
    if (x0 > x1) continue;
    float* row = &depth_[static_cast<size_t>(y) * kWidth];
    float z = a.z + dzdx * (static_cast<float>(x0) + 0.5f - a.x) + dzdy * (fy - a.y);
    for (int x = x0; x <= x1; ++x, z += dzdx) row[x] = std::min(row[x], z);
  }
}

void OcclusionBuffer::Finish() {
  constexpr int tiles_x = (kWidth + kTile - 1) / kTile, tiles_y = (kHeight + kTile - 1) / kTile;
  coarse_.assign(tiles_x * tiles_y, 0.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float& tile = coarse_[static_cast<size_t>(y / kTile) * tiles_x + x / kTile];
      tile = std::max(tile, depth_[static_cast<size_t>(y) * kWidth + x]);
    }
}

bool OcclusionBuffer::MaybeVisible(const Vec3& centre, const Vec3& extent) const {
  float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f, min_z = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = centre + Vec3(i & 1 ? extent.x : -extent.x, i & 2 ? extent.y : -extent.y,
                                      i & 4 ? extent.z : -extent.z);
    const Vec4 clip = view_proj_ * Vec4(corner, 1);
    if (clip.z + clip.w < kNearEpsilon) return true;  // reaches past the eye: cannot be judged here
    const float inv_w = 1.0f / clip.w;
    const float sx = (clip.x * inv_w * 0.5f + 0.5f) * kWidth, sy = (clip.y * inv_w * 0.5f + 0.5f) * kHeight;
    min_x = std::min(min_x, sx), max_x = std::max(max_x, sx);
    min_y = std::min(min_y, sy), max_y = std::max(max_y, sy);
    min_z = std::min(min_z, clip.z * inv_w);
  }
  // Texels whose centres the box's screen rectangle covers, one texel of margin each way.
  const int x0 = std::max(0, static_cast<int>(std::floor(min_x)) - 1);
  const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(max_x)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(min_y)) - 1);
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(max_y)) + 1);
  if (x0 > x1 || y0 > y1) return true;
  constexpr int tiles_x = (kWidth + kTile - 1) / kTile;
  for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
    for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) {
      if (coarse_[static_cast<size_t>(ty) * tiles_x + tx] < min_z) continue;  // the whole tile is nearer
      const int ya = std::max(y0, ty * kTile), yb = std::min(y1, ty * kTile + kTile - 1);
      const int xa = std::max(x0, tx * kTile), xb = std::min(x1, tx * kTile + kTile - 1);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x)
          if (depth_[static_cast<size_t>(y) * kWidth + x] >= min_z) return true;
    }
  return false;
}

}  // namespace sneakout::desktop
