// The fire pass: surfaces whose material's shader is "Fire" are drawn after everything else, added
// onto what lies behind them, with a flame worked out from two layers of noise. What the game's fire
// effect sets per renderer arrives in the instance, not in uniforms (see scene_renderer_shaders.cpp
// for why): "_ScrollTex_ST" scrolls the noise, "_TemperatureCoarse" and "_TemperatureDetail" heat each
// layer, "_OpacityCoarse" and "_OpacityDetail" weigh them in the flame's cover. Flames are small on
// screen, so the pass costs little even on a software rasteriser.

#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/scene_renderer.h"
#include "host/desktop/scene_renderer_internal.h"

namespace sneakout::desktop {

namespace {

constexpr const char* kFireVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_fire;      // temperature coarse, detail; opacity coarse, detail
layout(location = 8) in vec4 i_scroll;    // tiling xy, offset zw
layout(location = 9) in vec4 i_tint;
uniform mat4 u_viewProj;
out vec2 v_shape;
out vec2 v_scroll;
flat out vec4 v_fire;
flat out vec3 v_tint;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  gl_Position = u_viewProj * (m * vec4(a_pos, 1.0));
  v_shape = a_uv;
  v_scroll = a_uv * i_scroll.xy + i_scroll.zw;
  v_fire = i_fire;
  v_tint = i_tint.rgb;
}
)";

constexpr const char* kFireFragment = R"(
in vec2 v_shape;
in vec2 v_scroll;
flat in vec4 v_fire;
flat in vec3 v_tint;
out vec4 o_colour;
float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
  // The flame's body: wide and hot at the foot, narrowing to a tip. Where even the hottest noise
  // could not light it (the quad's upper corners, a good part of it) the pixel is given up before
  // any noise is worked out.
  float across = abs(v_shape.x - 0.5) * 2.0;
  float up = v_shape.y;
  float body = (1.0 - up) * 1.25 - across * across * (0.7 + up);
  if (body + 0.45 * abs(v_fire.x) + 0.225 * abs(v_fire.y) < 0.02) discard;
  float coarse = noise(v_scroll * vec2(5.0, 4.0));
  float detail = noise(v_scroll * vec2(13.0, 9.0) + vec2(coarse * 0.7, 0.0));
  float heat = body + v_fire.x * (coarse - 0.5) * 0.9 + v_fire.y * (detail - 0.5) * 0.45;
  float cover = clamp(v_fire.z * (0.55 + 0.45 * coarse) * mix(1.0, detail + 0.5, 0.5 * v_fire.w), 0.0, 1.0);
  // Soft at its foot too, where it rises out of the logs rather than standing on an edge.
  float a = smoothstep(0.02, 0.35, heat) * cover * smoothstep(0.0, 0.15, up);
  if (a < 0.004) discard;
  float t = clamp(heat, 0.0, 1.0);
  vec3 colour = vec3(min(1.0, t * 2.2), t * t * 1.3, t * t * t * t) * v_tint;
  o_colour = vec4(colour, a);
}
)";

bool IsFireMaterial(const platform::Material* m) { return m && m->shader == "Fire"; }

}  // namespace

bool SceneRenderer::IsFire(const platform::MeshRenderer& renderer) {
  return IsFireMaterial(renderer.sharedMaterial().get());
}

bool SceneRenderer::InitFire() {
  fire_ = LoadProgram("fire", "", kFireVertex, kFireFragment);
  return fire_.id != 0;
}

void SceneRenderer::FillFireInstance(Instance& out, const Item& item) const {
  std::memset(&out, 0, sizeof(out));
  std::memcpy(out.model, glm::value_ptr(item.world), sizeof(out.model));
  const platform::MeshRenderer& r = *item.renderer;
  const platform::MaterialPropertyBlock& block = r.propertyBlock();
  const platform::Material* m = r.sharedMaterial().get();
  // The block's value, else the material's, else a steady fire.
  auto value = [&](const char* name, float fallback) {
    if (const float* v = block.FindFloat(name)) return *v;
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
  };
  out.colour[0] = value("_TemperatureCoarse", 1);
  out.colour[1] = value("_TemperatureDetail", 1);
  out.colour[2] = value("_OpacityCoarse", 1);
  out.colour[3] = value("_OpacityDetail", 1);
  const platform::Vec4 st = block.FindVector("_ScrollTex_ST") ? *block.FindVector("_ScrollTex_ST")
                                                              : platform::Vec4(1, 1, 0, 0);
  std::memcpy(out.uv_st, glm::value_ptr(st), sizeof(out.uv_st));
  const platform::Color tint = r.EffectiveColor();
  out.emission[0] = tint.r;
  out.emission[1] = tint.g;
  out.emission[2] = tint.b;
  out.emission[3] = tint.a;
}

void SceneRenderer::DrawFire(const std::vector<size_t>& fire, size_t base, const platform::Mat4& view_proj) {
  if (fire.empty() || !fire_.id) return;
  glUseProgram(fire_.id);
  glUniformMatrix4fv(fire_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Added light does not care for order: one draw per run of one mesh.
  for (size_t i = 0; i < fire.size();) {
    size_t j = i + 1;
    while (j < fire.size() && items_[fire[j]].mesh == items_[fire[i]].mesh) ++j;
    DrawInstances(items_[fire[i]].mesh, base + i, j - i);
    i = j;
  }
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace sneakout::desktop
