// The frame: the GL objects' life, the walk that gathers what the scene holds, and the cameras in order.

#include "host/desktop/scene_renderer.h"

#include <algorithm>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "host/desktop/primitive_meshes.h"
#include "host/desktop/scene_renderer_internal.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sneakout::desktop {

namespace {

using platform::Mat4;
using platform::Vec3;
using platform::Vec4;

// Builds translation * rotation * scale, so a point is scaled first, then turned, then moved.
// Unrotated, with scale 2 and position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
Mat4 LocalMatrix(const platform::Transform& t) {
  Mat4 m = glm::translate(Mat4(1), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

}  // namespace

// The GL context must still be current when this runs, since every delete below is a GL call.
SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteVertexArrays(1, &line_vao_);
  // A variant that failed to build shares the fallback's program: delete each program once.
  std::set<GLuint> programs = {outline_.id, line_.id, fire_.id};
  for (const auto& [variant, p] : surfaces_) programs.insert(p.id);
  for (GLuint id : programs)
    if (id) glDeleteProgram(id);
}

// Any early return leaves ready_ untouched, as it is set only in the last step; Render draws
// nothing without it.
bool SceneRenderer::Init() {
  // The common variant must build, or nothing will.
  if (!Surface(SurfaceVariant{}).id) return false;
  outline_ = LoadProgram("outline", "#define OUTLINE\n", kMeshVertex, kMeshFragment);
  line_ = LoadProgram("line", "", kLineVertex, kLineFragment);
  if (!outline_.id || !line_.id || !InitFire()) return false;

  instances_.Create(GL_ARRAY_BUFFER);
  line_vertices_.Create(GL_ARRAY_BUFFER);
  // Goes through the meshes twice: the first kMeshCount slots hold the high detail versions, the
  // next kMeshCount the low ones, so the low version of mesh m sits at m + kMeshCount.
  for (int i = 0; i < kMeshCount * 2; ++i) {
    const MeshData data = BuildPrimitiveMesh(static_cast<platform::PrimitiveMesh>(i % kMeshCount),
                                             i < kMeshCount ? MeshDetail::High : MeshDetail::Low);
    // Only the high detail arrays stay on the CPU, indexed by mesh number; TrackStatic passes them
    // to the store of pieces at rest.
    if (i < kMeshCount) mesh_data_.push_back(data);
    // True for the high detail cube alone, because i runs past kMeshCount for the low one. Bare
    // positions and indices are the form OcclusionBuffer::AddOccluder takes.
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
    // The index buffer binding is part of the vertex array's state, so this has to happen while
    // m.vao is bound.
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
    // Divisor 1 moves these attributes on once per instance instead of once per vertex. They are
    // only enabled here: their pointers must be set before the mesh is drawn.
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
  // Without the store every piece is drawn per instance, only slower.
  if (!static_.Init()) platform::log::Warning("[Desktop] pieces at rest are drawn one by one: no static shader");
  ready_ = true;
  return true;
}

// Depth first, with `parent` the world matrix so far and `outline` an index into outlines_, or -1
// for none. An inactive object ends the walk for its whole subtree, while a disabled component is
// skipped alone.
void SceneRenderer::Walk(platform::GameObject* object, const Mat4& parent, int outline) {
  if (!object->activeInHierarchy() || object->IsDestroyed()) return;
  const Mat4 world = parent * LocalMatrix(*object->transform());
  // An outline switched on here covers this object and everything under it.
  for (const auto& c : object->components())
    if (auto* o = dynamic_cast<const platform::Outline*>(c.get()); o && o->enabled()) {
      // An outline further down replaces the inherited one for its own subtree only, since the
      // index is passed by value. With several enabled on one object, the last one wins.
      outlines_.push_back({o->outlineMode, o->outlineColor, o->outlineWidth});
      outline = static_cast<int>(outlines_.size() - 1);
    }
  // A second pass, so that a renderer listed before the Outline on the same object still gets its
  // index.
  for (const auto& c : object->components()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get())) {
      const int mesh = static_cast<int>(r->mesh);
      if (mesh < 0 || mesh >= kMeshCount) continue;
      const Mesh& m = meshes_[mesh];
      const Vec3 local_centre = (m.bounds_min + m.bounds_max) * 0.5f;
      const Vec3 local_extent = (m.bounds_max - m.bounds_min) * 0.5f;
      const glm::mat3 basis(world);
      // Half size of the world-aligned box around the turned mesh: each axis adds up the absolute
      // share of every local axis. Half extents of 0.5 turned 45 degrees about Y give about 0.707
      // in x and z, and 0.5 in y.
      const Vec3 extent = glm::abs(basis[0]) * local_extent.x + glm::abs(basis[1]) * local_extent.y +
                          glm::abs(basis[2]) * local_extent.z;
      // A negative determinant means an odd number of axes are flipped, which reverses the
      // triangles' winding on screen.
      items_.push_back({r, world, Vec3(world * Vec4(local_centre, 1)), extent, object->layer(), mesh,
                        glm::determinant(basis) < 0, outline});
    } else if (auto* v = dynamic_cast<const platform::LightVolume*>(c.get())) {
      // One volume serves the whole scene: the last enabled one met in the walk.
      volume_component_ = v;
    } else if (auto* l = dynamic_cast<const platform::Light*>(c.get())) {
      // The fourth column is the light's position and the third its local Z axis, normalised to
      // take the object's scale out.
      lights_.push_back({l, Vec3(world[3]), glm::normalize(Vec3(world[2])), object->layer()});
    } else if (auto* line = dynamic_cast<const platform::LineRenderer*>(c.get())) {
      if (line->positionCount() < 2) continue;
      LineItem item{line, {}, object->layer(), glm::normalize(Vec3(world[2]))};
      item.points.reserve(line->positions.size() + 1);
      for (const Vec3& p : line->positions)
        item.points.push_back(line->useWorldSpace ? p : Vec3(world * Vec4(p, 1)));
      // Closes the loop by repeating the first point: four points become five, giving four
      // segments. The reserve above leaves room for it.
      if (line->loop) item.points.push_back(item.points.front());
      lines_.push_back(std::move(item));
    }
  }
  for (platform::Transform* child : object->transform()->children())
    Walk(child->gameObject(), world, outline);
}

// The order matters: the walk finds the volume component, PrepareVolume turns it into volume_, and
// TrackStatic needs both that and the finished items_. The lists hold raw component pointers, so
// they are rebuilt for each frame.
void SceneRenderer::Gather(platform::Engine& engine) {
  items_.clear();
  outlines_.clear();
  lights_.clear();
  lines_.clear();
  volume_component_ = nullptr;
  surface_layers_.clear();  // a texture freed since may come back at the same address
  for (platform::GameObject* root : engine.Roots()) Walk(root, Mat4(1), -1);
  PrepareVolume();
  TrackStatic();
}

void SceneRenderer::TrackStatic() {
  // The store's light came from one volume as it was placed: another one, or this one moved or
  // turned up, starts it afresh.
  const Vec4 placed = volume_.texels ? Vec4(volume_component_->origin, volume_.intensity) : Vec4(0);
  // volume_.texels is set only after PrepareVolume has found a component, which is why the line
  // above may dereference it. Without a volume, `placed` is zero and the store is cleared once,
  // not every frame.
  if (volume_.texels != static_volume_ || placed != static_placed_) {
    static_.Clear();
    static_volume_ = volume_.texels;
    static_placed_ = placed;
  }
  if (!volume_.texels) return;
  const VolumeTexels& texels = volume_.sampler;
  // Baked lights with a position, packed as position and 1 / range: a range of 4 is stored as
  // 0.25. The range test also keeps the division from meeting zero.
  std::vector<Vec4> baked;
  for (const LightItem& l : lights_)
    if (l.light->lightmapBakeType == platform::LightmapBakeType::Baked && l.light->intensity > 0 &&
        l.light->type != platform::LightType::Directional && l.light->range > 0)
      baked.push_back(Vec4(l.position, 1.0f / l.light->range));
  // Every item gets a piece, eligible or not, so that pieces_, slots_ and items_ share one index.
  pieces_.clear();
  for (const Item& item : items_) {
    const platform::MeshRenderer& r = *item.renderer;
    const platform::Material* m = r.sharedMaterial().get();
    bool eligible = m && !IsFire(r) && !IsTransparentMaterial(m) && !IsUnlitMaterial(m);
    if (eligible) {
      // The renderer's own property block overrides the material's emission, so one glowing object
      // is ruled out even when its material does not glow.
      platform::Color emission = m->emissionColor;
      if (const platform::Color* c = r.propertyBlock().FindColor("_EmissionColor")) emission = *c;
      eligible = emission.r <= 0 && emission.g <= 0 && emission.b <= 0;
    }
    int layer = -1;
    if (eligible) {
      // An untextured piece stays eligible with layer -1. A textured one needs world tiling and a
      // surface layer.
      if (const std::shared_ptr<platform::Texture> texture = r.EffectiveMainTexture()) {
        eligible = m->GetFloat("_WorldTiling") > 0;
        if (eligible) {
          // Each texture is looked up once per gather. A result of -1 is remembered too, so a
          // texture without a layer is not asked for again.
          auto [at, added] = surface_layers_.try_emplace(texture.get(), -1);
          if (added) at->second = textures_.SurfaceLayer(texture->path());
          layer = at->second;
          eligible = layer >= 0;
        }
      }
    }
    // Points into items_, which must not grow or move until Track has returned.
    pieces_.push_back({item.renderer, &item.world, item.centre, item.mesh, eligible, layer, item.layer});
  }
  static_.Track(pieces_, texels, baked, mesh_data_, slots_);
  for (size_t i = 0; i < items_.size(); ++i) items_[i].slot = slots_[i];
}

// volume_ is emptied first, so each early return leaves texels null, which TrackStatic takes to
// mean there is no volume.
void SceneRenderer::PrepareVolume() {
  const platform::LightVolume* v = volume_component_;
  volume_ = {};
  if (!v || v->cellSize <= 0) return;
  volume_.texels = textures_.GetVolume(v->image, v->cellsX, v->cellsY, v->cellsZ);
  if (!volume_.texels) return;
  VolumeTexels& t = volume_.sampler;
  t.texels = volume_.texels;
  t.x = v->cellsX;
  t.y = v->cellsY;
  t.z = v->cellsZ;
  t.origin = v->origin;
  t.cell = v->cellSize;
  // Three quarters of a cell off the surface: the grid's values there come from cells on the lit side
  // of a wall, not from inside it or beyond it.
  t.normal_offset = 0.75f * v->cellSize;
  t.intensity = v->intensityScale;
  volume_.intensity = v->intensityScale;
}

void SceneRenderer::Render(platform::Engine& engine, int width, int height) {
  // Reset before the ready check, so the counts read zero when nothing is drawn.
  stats_ = {};
  if (!ready_) return;
  Gather(engine);
  surface_detail_ = engine.display().surfaceDetail;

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
    // A camera with a texture target and depth 5 therefore draws before a screen camera with depth
    // -1.
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see primitive_meshes.h
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later pass over the same surface through at equal depth.
  glDepthFunc(GL_LEQUAL);

  bool screen_cleared = false;
  const platform::DisplaySettings& display = engine.display();
  int screen_w = width, screen_h = height;
  GLuint screen_fbo = 0;
  bool screen_target_begun = false;
  for (platform::Camera* camera : cameras) {
    int w = width, h = height;
    if (camera->targetTexture) {
      glBindFramebuffer(GL_FRAMEBUFFER, textures_.Target(*camera->targetTexture, nullptr));
      w = camera->targetTexture->width();
      h = camera->targetTexture->height();
    } else {
      // Begun by the first screen camera and shared by the rest; Begin also reports the size to
      // draw at, which can differ from the window's. With no screen camera it is neither begun nor
      // finished.
      if (!screen_target_begun) {
        screen_fbo = screen_target_.Begin(width, height, display.renderScale, display.antiAliasing, &screen_w,
                                          &screen_h);
        screen_target_begun = true;
      }
      w = screen_w;
      h = screen_h;
      glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo);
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
  if (screen_target_begun) screen_target_.Finish(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // No camera drew to the screen, so the window's own framebuffer is cleared here instead of
  // keeping old contents.
  if (!screen_cleared) {
    glClearColor(0.02f, 0.02f, 0.03f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  // glClear obeys the write masks, so one left closed would make a later clear skip that buffer.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace sneakout::desktop
