// Which lights a camera's frame uses, which of them reach each piece, and handing them to a program.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/scene_renderer.h"
#include "host/desktop/scene_renderer_internal.h"

namespace sneakout::desktop {

namespace {

using platform::Color;
using platform::Vec3;
using platform::Vec4;

Vec3 LinearOf(const Color& c, float scale) {
  return Vec3(c.r * c.r, c.g * c.g, c.b * c.b) * scale;
}

}  // namespace

void SceneRenderer::SelectLights(const Vec3& eye, const Frustum& frustum) {
  directional_.clear();
  points_.clear();
  baked_.clear();
  const bool volume = volume_.texels != nullptr;
  struct Candidate {
    const LightItem* item;
    float score;
  };
  std::vector<Candidate> near;
  for (const LightItem& l : lights_) {
    const platform::Light& light = *l.light;
    if (light.intensity <= 0) continue;
    if (volume && light.lightmapBakeType == platform::LightmapBakeType::Baked) {
      // Already in the volume; the pieces near it only need to know which way it lies.
      if (light.type != platform::LightType::Directional && light.range > 0)
        baked_.push_back(Vec4(l.position, 1.0f / light.range));
      continue;
    }
    if (light.type == platform::LightType::Directional) {
      if (static_cast<int>(directional_.size()) < kMaxDirectionalLights)
        directional_.push_back({l.forward, LinearOf(light.color, light.intensity)});
      continue;
    }
    if (light.range <= 0 || !frustum.Sees(l.position, Vec3(light.range))) continue;
    // Lights whose reach the eye is inside, or nearest to, come first.
    near.push_back({&l, std::max(0.0f, glm::distance(eye, l.position) - light.range)});
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  for (size_t i = 0; i < near.size() && static_cast<int>(i) < kMaxPointLights; ++i) {
    const LightItem& l = *near[i].item;
    const platform::Light& light = *l.light;
    PointLight p;
    p.position = Vec4(l.position, 1.0f / light.range);
    p.range = light.range;
    p.colour = Vec4(LinearOf(light.color, light.intensity), 0);
    p.spot = Vec4(0, 0, 0, -1);
    p.is_spot = light.type == platform::LightType::Spot;
    if (p.is_spot) {
      const float half = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * platform::kDegToRad;
      const float outer = std::cos(half);
      const float sharpness = 1.0f / std::max(std::cos(half * 0.8f) - outer, 1e-4f);
      p.spot = Vec4(l.forward * sharpness, outer * sharpness);
    }
    points_.push_back(p);
  }
  if (directional_.empty() && points_.empty() && !volume) {
    // A scene without lights would be black; a soft light from over the viewer's shoulder keeps it
    // readable until the level designer places some.
    directional_.push_back({glm::normalize(Vec3(0.3f, -1.0f, 0.5f)), Vec3(0.8f)});
  }
  stats_.lights = std::max(stats_.lights, static_cast<int>(directional_.size() + points_.size()));
}

uint32_t SceneRenderer::LightMask(const Item& item) const {
  uint32_t mask = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    // Sphere against the item's box: the squared distance from the light to the nearest point.
    const Vec3 centre(points_[i].position);
    const Vec3 nearest = glm::clamp(centre, item.centre - item.extent, item.centre + item.extent);
    const Vec3 d = centre - nearest;
    if (glm::dot(d, d) < points_[i].range * points_[i].range) mask |= 1u << i;
  }
  return mask;
}

int SceneRenderer::LightsInMask(uint32_t mask, int* picked) const {
  // points_ is nearest first, so a crowded mask keeps the lights that matter most.
  int count = 0;
  for (size_t i = 0; i < points_.size() && count < kMaxLightsPerDraw; ++i)
    if (mask & (1u << i)) picked[count++] = static_cast<int>(i);
  return count;
}

void SceneRenderer::ApplyLights(const Program& p, const int* picked, int count) {
  Vec3 dir[kMaxDirectionalLights], dir_colour[kMaxDirectionalLights];
  Vec4 pos[kMaxLightsPerDraw], colour[kMaxLightsPerDraw], spot[kMaxLightsPerDraw];
  const int dirs = static_cast<int>(directional_.size());
  for (int i = 0; i < dirs; ++i) {
    dir[i] = directional_[i].direction;
    dir_colour[i] = directional_[i].colour;
  }
  for (int i = 0; i < count; ++i) {
    pos[i] = points_[picked[i]].position;
    colour[i] = points_[picked[i]].colour;
    spot[i] = points_[picked[i]].spot;
  }
  if (dirs) {
    glUniform3fv(p.dir_dir, dirs, glm::value_ptr(dir[0]));
    glUniform3fv(p.dir_colour, dirs, glm::value_ptr(dir_colour[0]));
  }
  if (count) {
    glUniform4fv(p.point_pos, count, glm::value_ptr(pos[0]));
    glUniform4fv(p.point_colour, count, glm::value_ptr(colour[0]));
    glUniform4fv(p.point_dir, count, glm::value_ptr(spot[0]));
  }
}

}  // namespace sneakout::desktop
