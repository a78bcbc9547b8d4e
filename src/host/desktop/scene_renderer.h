#pragma once
// Draws what the scene holds, camera by camera: with a baked light volume, the pieces at rest from the
// store of static_world.h (lit per vertex), the rest batched by mesh, texture and lights and drawn
// instanced, each lit by one sample of the volume where it stands (or, without one, per-pixel
// lighting from the nearest light); the outline highlight, line renderers, and cameras that draw into render textures. What
// walls hide is culled on the CPU first
// (occlusion_culling.h). Reads the platform's data only; never changes it (except the loaded size of
// textures, which the platform leaves for the host to fill).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/desktop/gl_util.h"
#include "host/desktop/screen_target.h"
#include "host/desktop/gpu_textures.h"
#include "host/desktop/occlusion_culling.h"
#include "host/desktop/primitive_meshes.h"
#include "host/desktop/static_world.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"

namespace sneakout::desktop {

struct SceneStats {
  int cameras = 0;
  int renderers = 0;  // drawn, after culling, summed over cameras
  int draw_calls = 0;
  int lights = 0;  // used by the screen cameras
  int lines = 0;
  int outlined = 0;
  int occluded = 0;  // in the view, but behind walls
  int stored = 0;    // of `renderers`, drawn from the store of pieces at rest (static_world.h)
};

struct Frustum;

class SceneRenderer {
 public:
  explicit SceneRenderer(GpuTextures& textures) : textures_(textures) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and uploads the meshes; false (logged) when the GL cannot.
  bool Init();
  // Every enabled camera in depth order, render-texture cameras first; the screen is `width` x
  // `height` pixels of the default frame buffer.
  void Render(platform::Engine& engine, int width, int height);
  const SceneStats& stats() const { return stats_; }

 private:
  static constexpr int kMeshCount = 6;       // the primitives; meshes_ holds them in high, then low detail
  static constexpr int kFirstRoundMesh = 3;  // Cylinder, Sphere and Capsule have a low-detail form
  static constexpr float kLowDetailPixels = 40;
  static constexpr float kOccluderPixels = 60;  // a box this big on screen hides what is behind it
  static constexpr int kMaxPointLights = 8;     // near the camera, for the light masks
  static constexpr int kMaxLightsPerDraw = 1;   // per pixel (the shader takes up to 2)
  static constexpr float kNearBand = 6;         // world units: the nearest distance band's width
  static constexpr int kMaxDirectionalLights = 2;

  struct Item {  // one mesh renderer, as the walk found it
    const platform::MeshRenderer* renderer;
    platform::Mat4 world;
    platform::Vec3 centre;  // of its world bounds
    platform::Vec3 extent;  // half size of its world bounds
    int layer;
    int mesh;
    bool mirrored;
    int outline;  // index into outlines_, -1 when not outlined
    int slot = -1;  // in the store of pieces at rest, -1 when drawn per instance
  };
  struct OutlineStyle {
    platform::OutlineMode mode;
    platform::Color colour;
    float width;
  };
  struct LightItem {
    const platform::Light* light;
    platform::Vec3 position;
    platform::Vec3 forward;
    int layer;
  };
  struct LineItem {
    const platform::LineRenderer* line;
    std::vector<platform::Vec3> points;  // world space
    int layer;
    platform::Vec3 forward;  // the object's, for lines laid flat across it
  };
  struct DirectionalLight {
    platform::Vec3 direction;
    platform::Vec3 colour;  // linear, times intensity
  };
  struct PointLight {  // as the shader takes it, see u_point* there
    platform::Vec4 position;
    platform::Vec4 colour;
    platform::Vec4 spot;
    float range;
    bool is_spot;
  };
  struct Instance {  // the per-instance vertex attributes; keep in step with the shaders' i_* inputs
    float model[16];
    float colour[4];
    float uv_st[4];     // scale xy, offset zw
    float emission[4];  // rgb, and the surface array's layer (outline passes: width in pixels)
    float normal[9];    // the normal matrix, by columns
    float ambient[3];   // linear light of the lights no pixel evaluates
    float bake_dir[3];  // towards the nearest baked light, shorter the farther it is; see the shader
    float probe[4];     // the volume's light (square-root space) and occlusion where the piece stands
  };
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei index_count = 0;
    platform::Vec3 bounds_min, bounds_max;
  };
  struct Program {
    GLuint id = 0;
    GLint view_proj = -1, tex = -1, ambient_sky = -1, ambient_ground = -1;
    GLint dir_dir = -1, dir_colour = -1;
    GLint point_pos = -1, point_colour = -1, point_dir = -1;
    GLint viewport = -1, colour = -1, uv_st = -1;
    GLint surfaces = -1;
    int camera_serial = -1;       // the camera whose matrices it holds
    uint64_t light_mask = ~0ull;  // the lights it holds
  };

  ScreenTarget screen_target_;  // the screen cameras' picture at the game's render scale and smoothing

  // The scene's light volume, its texels loaded once per image, and how it is read.
  struct Volume {
    const unsigned char* texels = nullptr;  // null: no baked light
    VolumeTexels sampler;
    float intensity = 1;
  };
  void Gather(platform::Engine& engine);
  void PrepareVolume();
  // Which pieces the store of pieces at rest draws this frame (their Item::slot).
  void TrackStatic();
  void Walk(platform::GameObject* object, const platform::Mat4& parent, int outline);
  void DrawCamera(const platform::Camera& camera, int width, int height);
  void SelectLights(const platform::Vec3& eye, const Frustum& frustum);
  uint32_t LightMask(const Item& item) const;          // which of points_ reach the item
  int LightsInMask(uint32_t mask, int* picked) const;  // indices into points_, at most kMaxLightsPerDraw
  void ApplyLights(const Program& p, const int* picked, int count);
  // Instances first..first+count of the instance buffer, of mesh `mesh` (an index into meshes_).
  void DrawInstances(int mesh, size_t first, size_t count);
  void DrawOutlines(const std::vector<size_t>& outlined, const platform::Mat4& view_proj, int width,
                    int height);
  void DrawLines(const platform::Camera& camera, const platform::Mat4& view_proj, const platform::Vec3& eye);
  Program LoadProgram(const std::string& name, const std::string& defines, const char* vs, const char* fs);
  // The surface program for a material and a light count, built on first use.
  struct SurfaceVariant {
    bool textured = false;
    bool unlit = false;
    int dirs = 0;
    int points = 0;
    bool spots = false;
    bool flat = false;  // a mesh of flat faces
    bool world_tiling = false;  // the texture repeats by world size (material float "_WorldTiling")
    bool baked = false;         // lit by the light volume
  };
  Program& Surface(const SurfaceVariant& variant);
  // `folded`: lights of points_ that reach the item but are not evaluated per pixel for it.
  void FillInstance(Instance& out, const Item& item, uint32_t folded) const;
  // The fire pass (scene_renderer_fire.cpp): renderers whose material's shader is "Fire", drawn last.
  static bool IsFire(const platform::MeshRenderer& renderer);
  bool InitFire();
  void FillFireInstance(Instance& out, const Item& item) const;
  // `fire` holds indices into items_, sorted by mesh; their instances start at `base`.
  void DrawFire(const std::vector<size_t>& fire, size_t base, const platform::Mat4& view_proj);

  GpuTextures& textures_;
  std::array<Mesh, kMeshCount * 2> meshes_{};
  std::vector<platform::Vec3> cube_positions_;  // the cube again, for the occlusion buffer
  std::vector<MeshData> mesh_data_;              // the high-detail primitives, for the store
  StaticWorld static_;
  const unsigned char* static_volume_ = nullptr;  // the volume the store's light came from
  platform::Vec4 static_placed_{0};              // and its origin and intensity
  std::vector<StaticWorld::Piece> pieces_;
  std::vector<int> slots_;
  std::vector<uint32_t> cube_indices_;
  OcclusionBuffer occlusion_;
  std::map<int, Program> surfaces_;  // by variant, see Surface()
  Program outline_, line_, fire_;
  int camera_serial_ = 0;
  StreamBuffer instances_;
  StreamBuffer line_vertices_;
  GLuint line_vao_ = 0;
  bool ready_ = false;

  std::vector<Item> items_;
  std::vector<OutlineStyle> outlines_;
  std::vector<LightItem> lights_;
  const platform::LightVolume* volume_component_ = nullptr;  // this frame's, from the walk
  Volume volume_;
  bool surface_detail_ = true;                                  // the display setting, this frame
  std::unordered_map<const platform::Texture*, int> surface_layers_;  // this frame's, by texture
  std::vector<platform::Vec4> baked_;                           // baked lights: position, 1 / range
  std::vector<LineItem> lines_;
  std::vector<DirectionalLight> directional_;  // for the camera being drawn
  std::vector<PointLight> points_;
  std::vector<Instance> upload_;
  SceneStats stats_;
};

}  // namespace sneakout::desktop
