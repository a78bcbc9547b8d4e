// The house's light, baked: the lamps and the moonlight through the windows with their shadows, the
// ambient light and the occlusion of corners and of what stands on the floors, into a grid of cells
// the window host samples per pixel (platform::LightVolume). The lamps baked here are marked Baked, so
// the host does not light with them again; a lamp something switches (the garage's) stays a realtime
// light and only takes the occlusion.
//
// This file is compiled optimised in every build type (tools/CMakeLists.txt): the up-to-date test bakes
// the whole house. Only exact float arithmetic and sqrt are used, so the image is the same bytes on
// every machine.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "house/house.h"

namespace house {

namespace {

constexpr float kCell = 1.0f;                 // world units; walls are one thick
constexpr float kIntensityScale = 2.0f;       // see platform::LightVolume
constexpr float kAmbient[3] = {0.13f, 0.13f, 0.145f};  // what reaches an open spot from everywhere
constexpr float kSky[3] = {0.13f, 0.15f, 0.2f};  // more of it under the open sky (the yard, the street)
constexpr int kOcclusionReach = 2;            // cells each way the occlusion looks
// Groups under the root whose objects move or are not there to be seen: doors swing, people walk, and
// volumes, waypoints and managers draw nothing.
constexpr const char* kSkippedGroups[] = {"Doors", "NPCs", "Volumes", "Waypoints", "Managers"};
constexpr int kLayerVolumes = 2, kLayerClickable = 8, kLayerPlayerBody = 10, kLayerMinimap = 28;

struct Lamp {
  Vec3 at;
  Vec3 colour;  // linear, times intensity
  float range;
};
// The night outside comes in through the window panes: each pane is a soft light of the moon's colour
// spread over a few points on its face, shining both ways along its normal.
constexpr const char* kPaneMaterial = "Frosted Glass";
constexpr float kPaneReach = 14;
constexpr Vec3 kPaneColour{0.36f, 0.46f, 0.76f};  // linear
constexpr int kPaneSamples = 3;                     // each way across the pane

Vec3 Linear(const std::string& hex) {
  auto byte = [&](int i) {
    return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
  };
  if (hex.size() < 7 || hex[0] != '#') return Vec3(1);
  const Vec3 c(byte(0), byte(1), byte(2));
  return c * c;
}

Vec3 MeshSize(const std::string& mesh) {
  if (mesh == "Cylinder" || mesh == "Capsule") return {1, 2, 1};
  if (mesh == "Plane" || mesh == "Quad") return {0, 0, 0};  // no thickness: occludes nothing
  return {1, 1, 1};
}

bool ActiveUp(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (!p->active) return false;
  return true;
}

struct Scene {
  std::vector<Box> boxes;
  std::vector<Lamp> lamps;
  std::vector<Box> panes;
};

void Collect(Node& n, bool top, Scene& scene) {
  if (!n.active) return;
  if (n.layer == kLayerVolumes || n.layer == kLayerMinimap || n.layer == kLayerPlayerBody) return;
  const platform::Mat4 world = n.WorldMatrix();
  for (Component& c : n.components) {
    if (c.type == "Light" && ActiveUp(n)) {
      const std::string type = c.fields.value("type", "Point");
      if (type != "Point") continue;
      c.fields["lightmapBakeType"] = "Baked";
      scene.lamps.push_back({Vec3(world[3]), Linear(c.fields.value("color", "#FFFFFF")) * c.fields.value("intensity", 1.0f),
                       c.fields.value("range", 10.0f)});
    }
    if (c.type != "MeshRenderer" || n.layer == kLayerClickable) continue;
    const Json& m = c.fields["material"];
    const std::string shader = m.value("shader", "Standard");
    const Vec3 half = MeshSize(c.fields.value("mesh", "Cube")) * 0.5f;
    if (half.x == 0) continue;
    const glm::mat3 basis(world);
    const Vec3 extent = glm::abs(basis[0]) * half.x + glm::abs(basis[1]) * half.y + glm::abs(basis[2]) * half.z;
    const Vec3 centre(world[3]);
    if (m.value("name", "") == kPaneMaterial) scene.panes.push_back({centre - extent, centre + extent});
    if (shader != "Standard" || m.contains("emissionColor")) continue;  // glass, glows and marks
    scene.boxes.push_back({centre - extent, centre + extent});
  }
  for (const auto& child : n.children()) {
    if (top && std::find(std::begin(kSkippedGroups), std::end(kSkippedGroups), child->name()) !=
                   std::end(kSkippedGroups))
      continue;
    Collect(*child, false, scene);
  }
}

struct Grid {
  int nx, ny, nz;
  Vec3 origin;
  std::vector<float> v;
  Grid(int x, int y, int z, Vec3 o) : nx(x), ny(y), nz(z), origin(o), v(static_cast<size_t>(x) * y * z, 0) {}
  size_t At(int x, int y, int z) const { return (static_cast<size_t>(y) * nz + z) * nx + x; }
  float Get(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz) return 0;
    return v[At(x, y, z)];
  }
};

// How much of each cell the boxes fill, 0 to 1.
void Fill(Grid& g, const std::vector<Box>& boxes) {
  for (const Box& b : boxes) {
    const Vec3 lo = (b.min - g.origin) / kCell, hi = (b.max - g.origin) / kCell;
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), x1 = std::min(g.nx - 1, static_cast<int>(std::floor(hi.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y))), y1 = std::min(g.ny - 1, static_cast<int>(std::floor(hi.y)));
    const int z0 = std::max(0, static_cast<int>(std::floor(lo.z))), z1 = std::min(g.nz - 1, static_cast<int>(std::floor(hi.z)));
    for (int y = y0; y <= y1; ++y) {
      const float fy = std::min(hi.y, y + 1.0f) - std::max(lo.y, static_cast<float>(y));
      for (int z = z0; z <= z1; ++z) {
        const float fz = std::min(hi.z, z + 1.0f) - std::max(lo.z, static_cast<float>(z));
        for (int x = x0; x <= x1; ++x) {
          const float fx = std::min(hi.x, x + 1.0f) - std::max(lo.x, static_cast<float>(x));
          float& cell = g.v[g.At(x, y, z)];
          cell = std::min(1.0f, cell + std::max(0.0f, fx) * std::max(0.0f, fy) * std::max(0.0f, fz));
        }
      }
    }
  }
}

// A box average over kOcclusionReach cells each way, one axis at a time.
Grid Blur(const Grid& in) {
  Grid a = in, b = in;
  const int r = kOcclusionReach;
  const float inv = 1.0f / (2 * r + 1);
  auto pass = [&](const Grid& src, Grid& dst, int axis) {
    for (int y = 0; y < src.ny; ++y)
      for (int z = 0; z < src.nz; ++z)
        for (int x = 0; x < src.nx; ++x) {
          float sum = 0;
          for (int k = -r; k <= r; ++k)
            sum += axis == 0 ? src.Get(x + k, y, z) : axis == 1 ? src.Get(x, y + k, z) : src.Get(x, y, z + k);
          dst.v[dst.At(x, y, z)] = sum * inv;
        }
  };
  pass(in, a, 0);
  pass(a, b, 1);
  pass(b, a, 2);
  return a;
}

// The share of the light from `from` to `to` that the cells between let through; the cells of the two
// ends are not counted (a lamp hangs in its own cell, a surface's cell is half solid).
float Transmittance(const Grid& g, const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float length = std::sqrt(glm::dot(d, d));
  const int steps = static_cast<int>(length / (0.5f * kCell));
  if (steps < 3) return 1;
  const Vec3 step = d / static_cast<float>(steps);
  float t = 1;
  Vec3 p = from + step * 2.0f;
  for (int i = 2; i < steps - 1 && t > 0.02f; ++i, p += step) {
    const Vec3 c = (p - g.origin) / kCell;
    t *= 1 - 0.85f * g.Get(static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                           static_cast<int>(std::floor(c.z)));
  }
  return t;
}

}  // namespace

LightBake BakeLight(Node& root, const std::string& image) {
  Scene scene;
  Collect(root, true, scene);
  // Each pane's light as points on its face, with the normal of its thin side.
  struct PanePoint {
    Vec3 at, normal;
  };
  std::vector<PanePoint> pane_points;
  for (const Box& p : scene.panes) {
    const Vec3 s = p.max - p.min;
    const int thin = s.x <= s.y && s.x <= s.z ? 0 : (s.z <= s.y ? 2 : 1);
    const int u = thin == 0 ? 2 : 0;
    Vec3 normal(0);
    normal[thin] = 1;
    for (int i = 0; i < kPaneSamples; ++i)
      for (int j = 0; j < kPaneSamples; ++j) {
        Vec3 at = (p.min + p.max) * 0.5f;
        at[u] = p.min[u] + s[u] * (i + 0.5f) / kPaneSamples;
        at[1] = p.min[1] + s[1] * (j + 0.5f) / kPaneSamples;
        pane_points.push_back({at, normal});
      }
  }
  const float pane_share = 1.0f / (kPaneSamples * kPaneSamples);
  // The house itself and its walls round the yard; the street beyond is left to the realtime lights.
  const Vec3 lo(-72, -1, -72), hi(82, 30, 82);
  const Vec3 size = (hi - lo) / kCell;
  Grid solid(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.z), lo);
  Fill(solid, scene.boxes);
  const Grid around = Blur(solid);
  // Open to the sky: nothing solid above the cell (a column is scanned from the top down).
  Grid sky(solid.nx, solid.ny, solid.nz, lo);
  for (int z = 0; z < solid.nz; ++z)
    for (int x = 0; x < solid.nx; ++x) {
      float open = 1;
      for (int y = solid.ny - 1; y >= 0; --y) {
        open *= 1 - solid.v[solid.At(x, y, z)];
        sky.v[sky.At(x, y, z)] = open;
      }
    }
  const Grid open_sky = Blur(sky);

  LightBake out;
  const int rows = solid.ny * solid.nz;
  std::vector<unsigned char> rgba(static_cast<size_t>(solid.nx) * rows * 4);
  for (int y = 0; y < solid.ny; ++y)
    for (int z = 0; z < solid.nz; ++z)
      for (int x = 0; x < solid.nx; ++x) {
        const Vec3 p = lo + (Vec3(x, y, z) + 0.5f) * kCell;
        // A flat surface fills a fifth of the cells around a spot beside it; only more than that
        // (a corner, a gap under a bed) darkens.
        const float crowd = around.v[around.At(x, y, z)];
        const float ao = std::clamp(1.0f - 2.2f * std::max(0.0f, crowd - 0.2f), 0.3f, 1.0f);
        Vec3 direct(0);
        for (const PanePoint& w : pane_points) {
          const Vec3 d = p - w.at;
          const float r2 = glm::dot(d, d) / (kPaneReach * kPaneReach);
          if (r2 >= 1 || r2 <= 0) continue;
          const float facing = std::fabs(glm::dot(d, w.normal)) / std::sqrt(glm::dot(d, d));
          const float att = std::clamp(5.0f - 5.0f * r2, 0.0f, 1.0f) / (1.0f + 25.0f * r2) * facing * pane_share;
          if (att < 0.002f) continue;
          direct += kPaneColour * (att * Transmittance(solid, p, w.at));
        }
        for (const Lamp& l : scene.lamps) {
          const Vec3 d = l.at - p;
          const float r2 = glm::dot(d, d) / (l.range * l.range);
          if (r2 >= 1) continue;
          const float att = std::clamp(5.0f - 5.0f * r2, 0.0f, 1.0f) / (1.0f + 25.0f * r2);
          if (att * std::max(l.colour.x, std::max(l.colour.y, l.colour.z)) < 0.004f) continue;
          direct += l.colour * (att * Transmittance(solid, p, l.at));
        }
        const float open = open_sky.v[open_sky.At(x, y, z)];
        Vec3 light = (Vec3(kAmbient[0], kAmbient[1], kAmbient[2]) + Vec3(kSky[0], kSky[1], kSky[2]) * open) * ao +
                     direct * (0.55f + 0.45f * ao);
        unsigned char* px = &rgba[((static_cast<size_t>(y) * solid.nz + z) * solid.nx + x) * 4];
        for (int i = 0; i < 3; ++i)
          px[i] = static_cast<unsigned char>(
              std::lround(std::sqrt(std::clamp(light[i] / kIntensityScale, 0.0f, 1.0f)) * 255));
        px[3] = static_cast<unsigned char>(std::lround(ao * 255));
      }
  stbi_write_png_to_func(
      [](void* context, void* data, int n) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(n));
      },
      &out.png, solid.nx, rows, 4, rgba.data(), solid.nx * 4);
  out.component = Json{{"image", image},
                       {"origin", V(lo)},
                       {"cellSize", Num(kCell)},
                       {"cellsX", solid.nx},
                       {"cellsY", solid.ny},
                       {"cellsZ", solid.nz},
                       {"intensityScale", Num(kIntensityScale)}};
  return out;
}

}  // namespace house
