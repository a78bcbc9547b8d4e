#include "host/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/primitive_meshes.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sneakout::desktop {

namespace {

using platform::Color;
using platform::Mat4;
using platform::Vec3;
using platform::Vec4;

// Instance attributes start after the mesh's position, normal and uv.
constexpr GLuint kInstanceAttrib = 3;
constexpr GLuint kInstanceAttribCount = 11;

// Every instruction of the fragment shader is paid for each pixel by a software rasteriser, which is
// what the frame budget is measured on. So the fragment shader reads no uniforms (on llvmpipe each
// read costs as much as real work): whatever is the same across a triangle comes in flat from the
// vertex shader, and whatever is affine in the position (the vector to a light, scaled by its range)
// is interpolated exactly instead of computed per pixel. Light counts are fixed per program (the
// shaders take up to two point lights, the renderer gives them kMaxLightsPerDraw); further lights
// arrive folded into the ambient term by the CPU. There is no specular term: it cost a third of the
// frame for a sheen few surfaces show.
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
  v_uv = a_uv * i_uvst.xy + i_uvst.zw;
  v_colour = i_colour;
  v_emission = i_emission.rgb * i_emission.rgb;
  // The sky and ground light depends on the normal only, which is constant across flat faces.
  v_ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) + i_ambient;
#if DIR_LIGHTS > 0
  v_dirL0 = -u_dirDir[0];
  v_dirC0 = u_dirColour[0];
#endif
#if DIR_LIGHTS > 1
  v_dirL1 = -u_dirDir[1];
  v_dirC1 = u_dirColour[1];
#endif
#if POINT_LIGHTS > 0
  v_toLight0 = (u_pointPos[0].xyz - world.xyz) * u_pointPos[0].w;
  v_pointC0 = u_pointColour[0].rgb;
  v_spot0 = u_pointDir[0];
#endif
#if POINT_LIGHTS > 1
  v_toLight1 = (u_pointPos[1].xyz - world.xyz) * u_pointPos[1].w;
  v_pointC1 = u_pointColour[1].rgb;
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
#ifdef TEXTURED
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

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

bool IsTransparent(const platform::Material* m) {
  return m && (Contains(m->shader, "Transparent") || Contains(m->shader, "Fade"));
}
bool IsUnlit(const platform::Material* m) {
  return m && Contains(m->shader, "Unlit");
}

Mat4 LocalMatrix(const platform::Transform& t) {
  Mat4 m = glm::translate(Mat4(1), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

Vec3 LinearOf(const Color& c, float scale) {
  return Vec3(c.r * c.r, c.g * c.g, c.b * c.b) * scale;
}

void CopyColour(float out[4], const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// The six planes of a view, pointing inwards.
struct Frustum {
  platform::Vec4 planes[6];
  explicit Frustum(const platform::Mat4& vp) {
    const platform::Mat4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Sees(const platform::Vec3& centre, const platform::Vec3& extent) const {
    for (const platform::Vec4& p : planes) {
      const platform::Vec3 n(p);
      const float r = glm::dot(extent, glm::abs(n));
      if (glm::dot(n, centre) + p.w + r < 0) return false;
    }
    return true;
  }
};

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteVertexArrays(1, &line_vao_);
  // A variant that failed to build shares the fallback's program: delete each program once.
  std::set<GLuint> programs = {outline_.id, line_.id};
  for (const auto& [variant, p] : surfaces_) programs.insert(p.id);
  for (GLuint id : programs)
    if (id) glDeleteProgram(id);
}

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
  return p;
}

SceneRenderer::Program& SceneRenderer::Surface(const SurfaceVariant& v) {
  SurfaceVariant k = v;
  if (k.unlit) k.dirs = k.points = 0, k.flat = false;
  if (k.points == 0) k.spots = false;
  const int variant = (k.textured ? 1 : 0) | (k.unlit ? 2 : 0) | (k.spots ? 4 : 0) | (k.flat ? 8 : 0) |
                      (k.dirs << 4) | (k.points << 6);
  auto it = surfaces_.find(variant);
  if (it != surfaces_.end()) return it->second;
  // Texture sampling is dear on a software rasteriser and most of the house is plain colour, so
  // untextured surfaces get a program without it; light counts are fixed per program (see the shader).
  std::string defines;
  if (k.textured) defines += "#define TEXTURED\n";
  if (k.unlit) defines += "#define UNLIT\n";
  if (k.spots) defines += "#define SPOT_LIGHTS\n";
  if (k.flat) defines += "#define FLAT_NORMALS\n";
  defines += "#define DIR_LIGHTS " + std::to_string(k.dirs) + "\n#define POINT_LIGHTS " +
             std::to_string(k.points) + "\n";
  const std::string name = std::string(k.unlit ? "unlit" : "lit") + (k.textured ? " textured" : "") + " d" +
                           std::to_string(k.dirs) + " p" + std::to_string(k.points) +
                           (k.spots ? " spot" : "") + (k.flat ? " flat" : "");
  Program p = LoadProgram(name, defines, kMeshVertex, kMeshFragment);
  if (!p.id && variant != 0) p = Surface(SurfaceVariant{});  // draws something rather than nothing
  return surfaces_.emplace(variant, p).first->second;
}

bool SceneRenderer::Init() {
  // The common variant must build, or nothing will.
  if (!Surface(SurfaceVariant{}).id) return false;
  outline_ = LoadProgram("outline", "#define OUTLINE\n", kMeshVertex, kMeshFragment);
  line_ = LoadProgram("line", "", kLineVertex, kLineFragment);
  if (!outline_.id || !line_.id) return false;

  instances_.Create(GL_ARRAY_BUFFER);
  line_vertices_.Create(GL_ARRAY_BUFFER);
  for (int i = 0; i < kMeshCount * 2; ++i) {
    const MeshData data = BuildPrimitiveMesh(static_cast<platform::PrimitiveMesh>(i % kMeshCount),
                                             i < kMeshCount ? MeshDetail::High : MeshDetail::Low);
    if (i == static_cast<int>(platform::PrimitiveMesh::Cube)) {
      for (const MeshVertex& v : data.vertices) cube_positions_.push_back(v.position);
      cube_indices_ = data.indices;
    }
    Mesh& m = meshes_[i];
    m.index_count = static_cast<GLsizei>(data.indices.size());
    m.bounds_min = data.bounds_min;
    m.bounds_max = data.bounds_max;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + kInstanceAttribCount; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glGenVertexArrays(1, &line_vao_);
  glBindVertexArray(line_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, line_vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_STREAM_DRAW);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void SceneRenderer::Walk(platform::GameObject* object, const Mat4& parent, int outline) {
  if (!object->activeInHierarchy() || object->IsDestroyed()) return;
  const Mat4 world = parent * LocalMatrix(*object->transform());
  // An outline switched on here covers this object and everything under it.
  for (const auto& c : object->components())
    if (auto* o = dynamic_cast<const platform::Outline*>(c.get()); o && o->enabled()) {
      outlines_.push_back({o->outlineMode, o->outlineColor, o->outlineWidth});
      outline = static_cast<int>(outlines_.size() - 1);
    }
  for (const auto& c : object->components()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get())) {
      const int mesh = static_cast<int>(r->mesh);
      if (mesh < 0 || mesh >= kMeshCount) continue;
      const Mesh& m = meshes_[mesh];
      const Vec3 local_centre = (m.bounds_min + m.bounds_max) * 0.5f;
      const Vec3 local_extent = (m.bounds_max - m.bounds_min) * 0.5f;
      const glm::mat3 basis(world);
      const Vec3 extent = glm::abs(basis[0]) * local_extent.x + glm::abs(basis[1]) * local_extent.y +
                          glm::abs(basis[2]) * local_extent.z;
      items_.push_back({r, world, Vec3(world * Vec4(local_centre, 1)), extent, object->layer(), mesh,
                        glm::determinant(basis) < 0, outline});
    } else if (auto* l = dynamic_cast<const platform::Light*>(c.get())) {
      lights_.push_back({l, Vec3(world[3]), glm::normalize(Vec3(world[2])), object->layer()});
    } else if (auto* line = dynamic_cast<const platform::LineRenderer*>(c.get())) {
      if (line->positionCount() < 2) continue;
      LineItem item{line, {}, object->layer()};
      item.points.reserve(line->positions.size() + 1);
      for (const Vec3& p : line->positions)
        item.points.push_back(line->useWorldSpace ? p : Vec3(world * Vec4(p, 1)));
      if (line->loop) item.points.push_back(item.points.front());
      lines_.push_back(std::move(item));
    }
  }
  for (platform::Transform* child : object->transform()->children())
    Walk(child->gameObject(), world, outline);
}

void SceneRenderer::Gather(platform::Engine& engine) {
  items_.clear();
  outlines_.clear();
  lights_.clear();
  lines_.clear();
  for (platform::GameObject* root : engine.Roots()) Walk(root, Mat4(1), -1);
}

void SceneRenderer::Render(platform::Engine& engine, int width, int height) {
  stats_ = {};
  if (!ready_) return;
  Gather(engine);

  std::vector<platform::Camera*> cameras;
  if (auto* screen = engine.FindSystem<platform::ScreenSystem>()) cameras = screen->cameras();
  cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                               [](platform::Camera* c) {
                                 return !c->isActiveAndEnabled() || !c->gameObject()->activeInHierarchy();
                               }),
                cameras.end());
  // Render-texture cameras first, so that screen cameras (and the UI after them) see this frame's
  // pictures; within each group by depth, ties in enable order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const platform::Camera* a, const platform::Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see primitive_meshes.h
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  bool screen_cleared = false;
  for (platform::Camera* camera : cameras) {
    int w = width, h = height;
    if (camera->targetTexture) {
      glBindFramebuffer(GL_FRAMEBUFFER, textures_.Target(*camera->targetTexture, nullptr));
      w = camera->targetTexture->width();
      h = camera->targetTexture->height();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      if (!screen_cleared && camera->clearFlags != platform::CameraClearFlags::SolidColor) {
        // Whatever was on screen last frame must not show through a first camera that keeps colour.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      screen_cleared = true;
    }
    glViewport(0, 0, w, h);
    DrawCamera(*camera, w, h);
    ++stats_.cameras;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  if (!screen_cleared) {
    glClearColor(0.02f, 0.02f, 0.03f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::FillInstance(Instance& out, const Item& item, uint32_t folded) const {
  std::memcpy(out.model, glm::value_ptr(item.world), sizeof(out.model));
  // The normal matrix once per object here rather than once per vertex in the shader.
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
  std::memcpy(out.normal, glm::value_ptr(normal), sizeof(out.normal));
  const platform::MeshRenderer& r = *item.renderer;
  const platform::Material* m = r.sharedMaterial().get();
  CopyColour(out.colour, r.EffectiveColor());
  const platform::Vec2 scale = m ? m->mainTextureScale : platform::Vec2(1, 1);
  const platform::Vec2 offset = m ? m->mainTextureOffset : platform::Vec2(0, 0);
  out.uv_st[0] = scale.x;
  out.uv_st[1] = scale.y;
  out.uv_st[2] = offset.x;
  out.uv_st[3] = offset.y;
  Color emission = m ? m->emissionColor : Color::Black();
  if (const Color* c = r.propertyBlock().FindColor("_EmissionColor")) emission = *c;
  out.emission[0] = emission.r;
  out.emission[1] = emission.g;
  out.emission[2] = emission.b;
  out.emission[3] = 0;
  // Lights beyond the ones each pixel evaluates: their light at the object's nearest point to them,
  // as if it faced them half way, spread evenly over the object.
  Vec3 ambient(0);
  for (size_t i = 0; folded && i < points_.size(); ++i) {
    if (!(folded & (1u << i))) continue;
    const PointLight& l = points_[i];
    const Vec3 centre(l.position);
    const Vec3 d = centre - glm::clamp(centre, item.centre - item.extent, item.centre + item.extent);
    const float r2 = glm::dot(d, d) * l.position.w * l.position.w;
    const float att = std::clamp(5.0f - 5.0f * r2, 0.0f, 1.0f) / (1.0f + 25.0f * r2);
    ambient += Vec3(l.colour) * (att * 0.5f);
  }
  out.ambient[0] = ambient.x;
  out.ambient[1] = ambient.y;
  out.ambient[2] = ambient.z;
}

void SceneRenderer::SelectLights(const Vec3& eye, const Frustum& frustum) {
  directional_.clear();
  points_.clear();
  struct Candidate {
    const LightItem* item;
    float score;
  };
  std::vector<Candidate> near;
  for (const LightItem& l : lights_) {
    const platform::Light& light = *l.light;
    if (light.intensity <= 0) continue;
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
  if (directional_.empty() && points_.empty()) {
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

void SceneRenderer::DrawInstances(int mesh, size_t first, size_t count) {
  const Mesh& m = meshes_[mesh];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  const size_t base = first * sizeof(Instance);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
  glVertexAttribPointer(kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, colour)));
  glVertexAttribPointer(kInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, uv_st)));
  glVertexAttribPointer(kInstanceAttrib + 6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, emission)));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(kInstanceAttrib + 7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * 3 * sizeof(float)));
  glVertexAttribPointer(kInstanceAttrib + 10, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, ambient)));
  glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.draw_calls;
}

void SceneRenderer::DrawCamera(const platform::Camera& camera, int width, int height) {
  const Mat4 view = camera.ViewMatrix();
  const Mat4 view_proj = camera.ProjectionMatrix() * view;
  const Vec3 eye = camera.transform()->position();
  const Vec3 forward = camera.transform()->forward();
  const Frustum frustum(view_proj);
  SelectLights(eye, frustum);
  // Pixels per world unit: at distance 1 for a perspective camera, anywhere for an orthographic one.
  const float pixels_per_unit = camera.ProjectionMatrix()[1][1] * 0.5f * static_cast<float>(height);

  GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (camera.clearFlags == platform::CameraClearFlags::SolidColor) {
    const Color& c = camera.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != platform::CameraClearFlags::Nothing) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(clear);
  }

  // What this camera sees, in batches of one mesh, one texture, one program and one set of lights.
  // Key, from the top: distance band, texture, light mask, mesh, textured, unlit, mirrored.
  struct Drawn {
    uint64_t key;
    float depth;  // along the view direction
    size_t item;
  };
  std::vector<Drawn> opaque, transparent;
  std::vector<size_t> outlined;
  struct Seen {
    size_t item;
    float distance;   // from the eye to the nearest point of the box
    float radius_px;  // the box's half diagonal on screen
  };
  std::vector<Seen> seen;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!camera.Sees(item.layer) || !frustum.Sees(item.centre, item.extent)) continue;
    const Vec3 nearest = glm::clamp(eye, item.centre - item.extent, item.centre + item.extent);
    const float distance = glm::distance(eye, nearest);
    const float radius_px =
        glm::length(item.extent) * pixels_per_unit / (camera.orthographic ? 1.0f : std::max(distance, 1e-3f));
    seen.push_back({i, distance, radius_px});
  }
  // Big opaque boxes (walls, floors, doors) hide what lies behind them from the GPU.
  occlusion_.Begin(view_proj);
  for (const Seen& s : seen) {
    const Item& item = items_[s.item];
    if (item.mesh != static_cast<int>(platform::PrimitiveMesh::Cube) || s.radius_px < kOccluderPixels ||
        IsTransparent(item.renderer->sharedMaterial().get()))
      continue;
    occlusion_.AddOccluder(item.world, item.mirrored, cube_positions_, cube_indices_);
  }
  occlusion_.Finish();

  for (const Seen& s : seen) {
    const size_t i = s.item;
    const Item& item = items_[i];
    // Outlines may show through walls (OutlineAll), so outlined pieces are always sent.
    if (item.outline < 0 && !occlusion_.MaybeVisible(item.centre, item.extent)) {
      ++stats_.occluded;
      continue;
    }
    const platform::Material* m = item.renderer->sharedMaterial().get();
    const std::shared_ptr<platform::Texture> texture = item.renderer->EffectiveMainTexture();
    const GLuint tex = texture ? textures_.Get(texture.get()) : 0;
    const bool textured = tex != 0 && tex != textures_.white();
    const bool unlit = IsUnlit(m);
    const uint32_t mask = unlit ? 0 : LightMask(item);
    // Near things first, so that what they hide fails the depth test before it is lit: batches are
    // split into bands of distance from the eye to the nearest point of each piece (the band's width
    // doubling with distance), which keeps most of the batching and most of the ordering.
    const uint64_t band =
        std::min<uint64_t>(7, static_cast<uint64_t>(std::log2(1.0f + s.distance / kNearBand)));
    // Round shapes a few dozen pixels across are drawn with fewer triangles.
    const int mesh =
        item.mesh + (s.radius_px < kLowDetailPixels && item.mesh >= kFirstRoundMesh ? kMeshCount : 0);
    const uint64_t key = (band << 60) | (static_cast<uint64_t>(textured ? tex : 0) << 16) |
                         (static_cast<uint64_t>(mask) << 8) | (static_cast<uint64_t>(mesh) << 3) |
                         (textured ? 4u : 0u) | (unlit ? 2u : 0u) | (item.mirrored ? 1u : 0u);
    const float depth = glm::dot(item.centre - eye, forward);
    (IsTransparent(m) ? transparent : opaque).push_back({key, depth, i});
    if (item.outline >= 0) outlined.push_back(i);
  }
  stats_.renderers += static_cast<int>(opaque.size() + transparent.size());
  stats_.outlined += static_cast<int>(outlined.size());
  // Front to back within a batch, so the depth test spares most hidden pixels their lighting.
  std::sort(opaque.begin(), opaque.end(), [](const Drawn& a, const Drawn& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  std::sort(transparent.begin(), transparent.end(),
            [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

  upload_.resize(opaque.size() + transparent.size());
  auto fill = [&](Instance& out, const Drawn& d) {
    const uint32_t mask = static_cast<uint32_t>((d.key >> 8) & 0xFF);
    int picked[kMaxLightsPerDraw];
    uint32_t folded = mask;
    for (int k = 0, n = LightsInMask(mask, picked); k < n; ++k) folded &= ~(1u << picked[k]);
    FillInstance(out, items_[d.item], folded);
  };
  for (size_t i = 0; i < opaque.size(); ++i) fill(upload_[i], opaque[i]);
  for (size_t i = 0; i < transparent.size(); ++i) fill(upload_[opaque.size() + i], transparent[i]);
  instances_.Upload(upload_.data(), upload_.size() * sizeof(Instance));

  ++camera_serial_;
  glActiveTexture(GL_TEXTURE0);

  // Draws the runs of equal keys in `list`, whose instances start at `base` in the buffer.
  auto draw_runs = [&](const std::vector<Drawn>& list, size_t base) {
    const Program* current = nullptr;
    for (size_t i = 0; i < list.size();) {
      size_t j = i + 1;
      while (j < list.size() && list[j].key == list[i].key) ++j;
      const uint64_t key = list[i].key;
      const bool unlit = (key & 2u) != 0;
      const bool textured = (key & 4u) != 0;
      const uint32_t mask = static_cast<uint32_t>((key >> 8) & 0xFF);
      int picked[kMaxLightsPerDraw];
      const int count = unlit ? 0 : LightsInMask(mask, picked);
      bool spots = false;
      for (int k = 0; k < count; ++k) spots = spots || points_[picked[k]].is_spot;
      const int mesh = static_cast<int>((key >> 3) & 0xF);
      const int shape = mesh % kMeshCount;
      const bool flat = shape == static_cast<int>(platform::PrimitiveMesh::Cube) ||
                        shape == static_cast<int>(platform::PrimitiveMesh::Plane) ||
                        shape == static_cast<int>(platform::PrimitiveMesh::Quad);
      Program& p = Surface({textured, unlit, static_cast<int>(directional_.size()), count, spots, flat});
      if (&p != current) {
        glUseProgram(p.id);
        if (p.camera_serial != camera_serial_) {
          glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
          glUniform1i(p.tex, 0);
          glUniform3f(p.ambient_sky, 0.20f, 0.20f, 0.22f);
          glUniform3f(p.ambient_ground, 0.09f, 0.08f, 0.07f);
          p.camera_serial = camera_serial_;
          p.light_mask = ~0ull;
        }
        current = &p;
      }
      if (!unlit && p.light_mask != mask) {
        ApplyLights(p, picked, count);
        p.light_mask = mask;
      }
      glFrontFace((key & 1u) ? GL_CCW : GL_CW);
      glBindTexture(GL_TEXTURE_2D,
                    textured ? static_cast<GLuint>((key >> 16) & 0xFFFFFFFFu) : textures_.white());
      DrawInstances(mesh, base + i, j - i);
      i = j;
    }
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  draw_runs(opaque, 0);
  if (!outlined.empty()) DrawOutlines(outlined, view_proj, width, height);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawLines(camera, view_proj, eye);
  // Transparent ones keep their back-to-front order: runs only merge neighbours with equal keys.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  if (!transparent.empty()) draw_runs(transparent, opaque.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
}

void SceneRenderer::DrawOutlines(const std::vector<size_t>& outlined, const Mat4& view_proj, int width,
                                 int height) {
  // Pass one marks the outlined shapes in the stencil; pass two draws them grown by the outline's width
  // wherever the mark is absent, which leaves a rim of that width around the shape.
  const size_t base = upload_.size();
  upload_.resize(base + outlined.size() * 2);
  for (size_t i = 0; i < outlined.size(); ++i) {
    const Item& item = items_[outlined[i]];
    const OutlineStyle& style = outlines_[item.outline];
    for (int pass = 0; pass < 2; ++pass) {
      Instance& inst = upload_[base + pass * outlined.size() + i];
      std::memset(&inst, 0, sizeof(inst));
      std::memcpy(inst.model, glm::value_ptr(item.world), sizeof(inst.model));
      CopyColour(inst.colour, style.colour);
      inst.emission[0] = pass == 0 ? 0.0f : std::max(style.width, 0.5f);
    }
  }
  instances_.Upload(upload_.data(), upload_.size() * sizeof(Instance));

  glUseProgram(outline_.id);
  glUniformMatrix4fv(outline_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform2f(outline_.viewport, static_cast<float>(width), static_cast<float>(height));
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glDepthMask(GL_FALSE);

  auto draw_each = [&](size_t pass_base, auto&& depth_for) {
    for (size_t i = 0; i < outlined.size(); ++i) {
      const Item& item = items_[outlined[i]];
      depth_for(outlines_[item.outline].mode);
      glFrontFace(item.mirrored ? GL_CCW : GL_CW);
      DrawInstances(item.mesh, pass_base + i, 1);
    }
  };

  // Mark: every mode but OutlineVisible marks the whole shape, hidden parts included.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  draw_each(base, [](platform::OutlineMode mode) {
    glDepthFunc(mode == platform::OutlineMode::OutlineVisible ? GL_LEQUAL : GL_ALWAYS);
  });

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  // Silhouettes fill the hidden part of the marked shape.
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glDisable(GL_CULL_FACE);
  for (size_t i = 0; i < outlined.size(); ++i) {
    const Item& item = items_[outlined[i]];
    const platform::OutlineMode mode = outlines_[item.outline].mode;
    if (mode != platform::OutlineMode::OutlineAndSilhouette && mode != platform::OutlineMode::SilhouetteOnly)
      continue;
    glDepthFunc(GL_GREATER);
    DrawInstances(item.mesh, base + i, 1);
  }
  glEnable(GL_CULL_FACE);
  // The rim.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  draw_each(base + outlined.size(), [](platform::OutlineMode mode) {
    switch (mode) {
      case platform::OutlineMode::OutlineVisible:
        glDepthFunc(GL_LEQUAL);
        break;
      case platform::OutlineMode::OutlineHidden:
        glDepthFunc(GL_GREATER);
        break;
      case platform::OutlineMode::SilhouetteOnly:
        glDepthFunc(GL_NEVER);
        break;
      default:
        glDepthFunc(GL_ALWAYS);
        break;
    }
  });

  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  upload_.resize(base);
}

void SceneRenderer::DrawLines(const platform::Camera& camera, const Mat4& view_proj, const Vec3& eye) {
  struct LineVertex {
    float pos[3];
    float uv[2];
    float colour[4];
  };
  std::vector<LineVertex> vertices;
  glUseProgram(line_.id);
  glUniformMatrix4fv(line_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform1i(line_.tex, 0);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  for (const LineItem& item : lines_) {
    if (!camera.Sees(item.layer)) continue;
    const platform::LineRenderer& line = *item.line;
    const size_t n = item.points.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i)
      along[i] = along[i - 1] + glm::distance(item.points[i - 1], item.points[i]);
    const float total = std::max(along.back(), 1e-6f);
    vertices.clear();
    for (size_t i = 0; i < n; ++i) {
      // A strip that faces the camera: each point spreads across the line and across the view.
      const Vec3 prev = item.points[i > 0 ? i - 1 : i];
      const Vec3 next = item.points[i + 1 < n ? i + 1 : i];
      Vec3 tangent = next - prev;
      if (glm::dot(tangent, tangent) < 1e-12f) tangent = Vec3(1, 0, 0);
      Vec3 side = glm::cross(glm::normalize(tangent), item.points[i] - eye);
      if (glm::dot(side, side) < 1e-12f) side = Vec3(0, 1, 0);
      const float t = along[i] / total;
      const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
      side = glm::normalize(side) * (width * 0.5f);
      const Color c = platform::Lerp(line.startColor, line.endColor, t);
      for (int s = 0; s < 2; ++s) {
        const Vec3 p = item.points[i] + (s == 0 ? side : -side);
        vertices.push_back({{p.x, p.y, p.z}, {t, static_cast<float>(s)}, {c.r, c.g, c.b, c.a}});
      }
    }
    const platform::Material* m = line.material.get();
    const Color tint = m ? m->color : Color::White();
    const platform::Vec2 scale = m ? m->mainTextureScale : platform::Vec2(1, 1);
    const platform::Vec2 offset = m ? m->mainTextureOffset : platform::Vec2(0, 0);
    glUniform4f(line_.colour, tint.r, tint.g, tint.b, tint.a);
    glUniform4f(line_.uv_st, scale.x, scale.y, offset.x, offset.y);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->mainTexture.get() : nullptr));
    glBindVertexArray(line_vao_);
    line_vertices_.Upload(vertices.data(), vertices.size() * sizeof(LineVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, colour)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.draw_calls;
    ++stats_.lines;
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace sneakout::desktop
