// The scene's shaders and the programs built from them, one per surface variant.

#include <string>

#include "host/desktop/scene_renderer.h"
#include "host/desktop/scene_renderer_internal.h"

namespace sneakout::desktop {

// Every instruction of the fragment shader is paid for each pixel by a software rasteriser, which is
// what the frame budget is measured on. So the fragment shader reads no uniforms (on llvmpipe each
// read costs as much as real work): whatever is the same across a triangle comes in flat from the
// vertex shader, and whatever is affine in the position (the vector to a light, scaled by its range)
// is interpolated exactly instead of computed per pixel. Light counts are fixed per program (the
// shaders take up to two point lights, the renderer gives them kMaxLightsPerDraw); further lights
// arrive folded into the ambient term by the CPU. There is no specular term: it cost a third of the
// frame for a sheen few surfaces show.
//
// With the scene's light volume (BAKED), the lamps, their shadows, the ambient light and the occlusion
// come from one sample of the volume per piece (i_probe, worked out on the CPU where the piece stands:
// what is drawn here moves, or has not rested yet; the pieces at rest carry the volume per vertex, see
// static_world.h), so no pixel reads a 3D texture; a face turned towards the nearest baked lamp takes
// more of it than one turned away (i_bakeDir). The realtime lights that remain (a switched lamp) are
// dimmed by the volume's occlusion. Textures that
// tile by world size (WORLD_TILING) are layers of one array texture, laid across each face of a box by
// its size in the vertex shader: a face's coordinates are affine across it, so interpolating them is
// exact.
constexpr const char* kMeshVertex = R"(
#ifndef DIR_LIGHTS
#define DIR_LIGHTS 0
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_colour;
layout(location = 8) in vec4 i_uvst;
layout(location = 9) in vec4 i_emission;
layout(location = 10) in vec3 i_n0;
layout(location = 11) in vec3 i_n1;
layout(location = 12) in vec3 i_n2;
layout(location = 13) in vec3 i_ambient;
layout(location = 14) in vec3 i_bakeDir;
layout(location = 15) in vec4 i_probe;  // light in square-root space, and occlusion
uniform mat4 u_viewProj;
uniform vec2 u_viewport;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_dirDir[2];      // the way the light travels
uniform vec3 u_dirColour[2];   // linear, times intensity
uniform vec4 u_pointPos[2];    // xyz, w = 1 / range
uniform vec4 u_pointColour[2]; // linear rgb times intensity
uniform vec4 u_pointDir[2];    // spot: the way it shines and its outer cosine, both times the edge's
                               // sharpness, 1 / (cos inner - cos outer); a point light: (0, 0, 0, -1)
// Faces of cubes, planes and quads are flat: their normal, and so their sky light, need no
// interpolation across a triangle.
#ifdef FLAT_NORMALS
flat out vec3 v_normal;
flat out vec3 v_ambient;
#else
out vec3 v_normal;
out vec3 v_ambient;            // linear
#endif
out vec2 v_uv;
#ifdef WORLD_TILING
flat out float v_layer;
#endif
flat out vec4 v_colour;
flat out vec3 v_emission;      // linear
#if DIR_LIGHTS > 0
flat out vec3 v_dirL0;
flat out vec3 v_dirC0;
#endif
#if DIR_LIGHTS > 1
flat out vec3 v_dirL1;
flat out vec3 v_dirC1;
#endif
#if POINT_LIGHTS > 0
out vec3 v_toLight0;           // (light - position) / range
flat out vec3 v_pointC0;
flat out vec4 v_spot0;
#endif
#if POINT_LIGHTS > 1
out vec3 v_toLight1;
flat out vec3 v_pointC1;
flat out vec4 v_spot1;
#endif
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_pos, 1.0);
  vec3 n = normalize(mat3(i_n0, i_n1, i_n2) * a_normal);
  v_normal = n;
#ifdef WORLD_TILING
  vec3 size = vec3(length(i_m0.xyz), length(i_m1.xyz), length(i_m2.xyz));
#ifdef FLAT_NORMALS
  vec3 p = a_pos * size;
  vec3 axis = abs(a_normal);
  vec2 st = axis.x > 0.5 ? p.zy : (axis.y > 0.5 ? p.xz : p.xy);
#else
  vec2 st = a_uv * vec2(3.0 * max(size.x, size.z), 2.0 * size.y);  // round: around and along
#endif
  v_uv = st * i_uvst.xy + i_uvst.zw;
  v_layer = i_emission.w;
#else
  v_uv = a_uv * i_uvst.xy + i_uvst.zw;
#endif
  v_colour = i_colour;
  v_emission = i_emission.rgb * i_emission.rgb;
#ifdef BAKED
  // The share of the baked light this side of the piece takes; the volume's intensity is in i_probe.
  float face = 0.75 + 0.4 * dot(n, i_bakeDir);
  v_ambient = i_ambient * i_probe.a + i_probe.rgb * i_probe.rgb * face;
  float occlusion = i_probe.a;
#else
  float occlusion = 1.0;
  // The sky and ground light depends on the normal only, which is constant across flat faces.
  v_ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) + i_ambient;
#endif
#if DIR_LIGHTS > 0
  v_dirL0 = -u_dirDir[0];
  v_dirC0 = u_dirColour[0] * occlusion;
#endif
#if DIR_LIGHTS > 1
  v_dirL1 = -u_dirDir[1];
  v_dirC1 = u_dirColour[1] * occlusion;
#endif
#if POINT_LIGHTS > 0
  v_toLight0 = (u_pointPos[0].xyz - world.xyz) * u_pointPos[0].w;
  v_pointC0 = u_pointColour[0].rgb * occlusion;
  v_spot0 = u_pointDir[0];
#endif
#if POINT_LIGHTS > 1
  v_toLight1 = (u_pointPos[1].xyz - world.xyz) * u_pointPos[1].w;
  v_pointC1 = u_pointColour[1].rgb * occlusion;
  v_spot1 = u_pointDir[1];
#endif
  vec4 clip = u_viewProj * world;
#ifdef OUTLINE
  // Push the vertex outwards on screen by the outline's width in pixels. The direction is the
  // vertex's own from the mesh's centre: every primitive is centred and convex, and unlike face
  // normals this keeps a cube's outline closed at its corners.
  vec3 out_dir = mat3(m) * a_pos;
  if (dot(out_dir, out_dir) > 1e-12 && i_emission.x > 0.0) {
    vec4 moved = u_viewProj * (world + vec4(normalize(out_dir) * 0.01, 0.0));
    vec2 d = (moved.xy / moved.w - clip.xy / clip.w) * u_viewport;
    if (dot(d, d) > 1e-12) clip.xy += normalize(d) / u_viewport * 2.0 * i_emission.x * clip.w;
  }
#endif
  gl_Position = clip;
}
)";

constexpr const char* kMeshFragment = R"(
#ifndef DIR_LIGHTS
#define DIR_LIGHTS 0
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
#ifdef FLAT_NORMALS
flat in vec3 v_normal;
flat in vec3 v_ambient;
#else
in vec3 v_normal;
in vec3 v_ambient;
#endif
in vec2 v_uv;
#ifdef WORLD_TILING
flat in float v_layer;
uniform sampler2DArray u_surfaces;
#endif
flat in vec4 v_colour;
flat in vec3 v_emission;
#if DIR_LIGHTS > 0
flat in vec3 v_dirL0;
flat in vec3 v_dirC0;
#endif
#if DIR_LIGHTS > 1
flat in vec3 v_dirL1;
flat in vec3 v_dirC1;
#endif
#if POINT_LIGHTS > 0
in vec3 v_toLight0;
flat in vec3 v_pointC0;
flat in vec4 v_spot0;
#endif
#if POINT_LIGHTS > 1
in vec3 v_toLight1;
flat in vec3 v_pointC1;
flat in vec4 v_spot1;
#endif
uniform sampler2D u_tex;
out vec4 o_colour;

// The familiar editor's falloff, bright near the light and gone at its range, times the cosine; the
// normal is not renormalised: across a face it stays unit, across a curved primitive's vertices
// nearly so.
vec3 PointLight(vec3 n, vec3 to_light, vec3 colour, vec4 spot) {
  float r2 = dot(to_light, to_light);
  float inv = inversesqrt(max(r2, 1e-8));
  float att = clamp(5.0 - 5.0 * r2, 0.0, 1.0) / (1.0 + 25.0 * r2);
#ifdef SPOT_LIGHTS
  att *= clamp(-dot(to_light, spot.xyz) * inv - spot.w, 0.0, 1.0);
#endif
  return colour * (max(dot(n, to_light), 0.0) * inv * att);
}

void main() {
#ifdef OUTLINE
  o_colour = v_colour;
#else
#if defined(WORLD_TILING)
  vec4 base = texture(u_surfaces, vec3(v_uv, v_layer)) * v_colour;
#elif defined(TEXTURED)
  vec4 base = texture(u_tex, v_uv) * v_colour;
#else
  vec4 base = v_colour;
#endif
#ifdef UNLIT
  o_colour = base;
#else
  vec3 n = v_normal;
  vec3 light = v_ambient;
#if DIR_LIGHTS > 0
  light += v_dirC0 * max(dot(n, v_dirL0), 0.0);
#endif
#if DIR_LIGHTS > 1
  light += v_dirC1 * max(dot(n, v_dirL1), 0.0);
#endif
#if POINT_LIGHTS > 0
  light += PointLight(n, v_toLight0, v_pointC0, v_spot0);
#endif
#if POINT_LIGHTS > 1
  light += PointLight(n, v_toLight1, v_pointC1, v_spot1);
#endif
  // Colours are authored in sRGB: squares and roots stand in for the exact curves.
  o_colour = vec4(sqrt(base.rgb * base.rgb * light + v_emission), base.a);
#endif
#endif
}
)";

constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProj;
uniform vec4 u_uvst;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv * u_uvst.xy + u_uvst.zw;
  v_colour = a_colour;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

constexpr const char* kLineFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_tex;
uniform vec4 u_colour;
out vec4 o_colour;
void main() { o_colour = texture(u_tex, v_uv) * v_colour * u_colour; }
)";

SceneRenderer::Program SceneRenderer::LoadProgram(const std::string& name, const std::string& defines,
                                                  const char* vs, const char* fs) {
  Program p;
  p.id = BuildProgram(name, defines, vs, fs);
  if (!p.id) return p;
  auto at = [&](const char* uniform) { return glGetUniformLocation(p.id, uniform); };
  p.view_proj = at("u_viewProj");
  p.tex = at("u_tex");
  p.ambient_sky = at("u_ambientSky");
  p.ambient_ground = at("u_ambientGround");
  p.dir_dir = at("u_dirDir");
  p.dir_colour = at("u_dirColour");
  p.point_pos = at("u_pointPos");
  p.point_colour = at("u_pointColour");
  p.point_dir = at("u_pointDir");
  p.viewport = at("u_viewport");
  p.colour = at("u_colour");
  p.uv_st = at("u_uvst");
  p.surfaces = at("u_surfaces");
  return p;
}

SceneRenderer::Program& SceneRenderer::Surface(const SurfaceVariant& v) {
  SurfaceVariant k = v;
  if (k.unlit) k.dirs = k.points = 0, k.baked = false;
  if (k.points == 0) k.spots = false;
  if (!k.textured) k.world_tiling = false;
  if (k.unlit && !k.world_tiling) k.flat = false;
  const int variant = (k.textured ? 1 : 0) | (k.unlit ? 2 : 0) | (k.spots ? 4 : 0) | (k.flat ? 8 : 0) |
                      (k.dirs << 4) | (k.points << 6) | (k.world_tiling ? 256 : 0) | (k.baked ? 512 : 0);
  auto it = surfaces_.find(variant);
  if (it != surfaces_.end()) return it->second;
  // Texture sampling is dear on a software rasteriser and most of the house is plain colour, so
  // untextured surfaces get a program without it; light counts are fixed per program (see the shader).
  std::string defines;
  if (k.textured) defines += "#define TEXTURED\n";
  if (k.unlit) defines += "#define UNLIT\n";
  if (k.spots) defines += "#define SPOT_LIGHTS\n";
  if (k.flat) defines += "#define FLAT_NORMALS\n";
  if (k.world_tiling) defines += "#define WORLD_TILING\n";
  if (k.baked) defines += "#define BAKED\n";
  defines += "#define DIR_LIGHTS " + std::to_string(k.dirs) + "\n#define POINT_LIGHTS " +
             std::to_string(k.points) + "\n";
  const std::string name = std::string(k.unlit ? "unlit" : "lit") + (k.textured ? " textured" : "") + " d" +
                           std::to_string(k.dirs) + " p" + std::to_string(k.points) +
                           (k.spots ? " spot" : "") + (k.flat ? " flat" : "") +
                           (k.world_tiling ? " tiled" : "") + (k.baked ? " baked" : "");
  Program p = LoadProgram(name, defines, kMeshVertex, kMeshFragment);
  if (!p.id && variant != 0) p = Surface(SurfaceVariant{});  // draws something rather than nothing
  return surfaces_.emplace(variant, p).first->second;
}

}  // namespace sneakout::desktop
