#pragma once
// The pieces of a baked scene that stay put, kept on the GPU in world space with their light worked
// out per vertex. A software rasteriser pays for every instruction of every pixel: read per pixel,
// the light volume cost about as much as drawing the room. A piece that has not changed for a while
// (its pose, colour, material, texture) is written here once, its big flat faces cut into a grid of
// about kStep units so the volume's pools of lamplight and its darker corners survive being taken
// per vertex, and then drawn with a shader that reads at most its surface texture. A piece that
// changes (a door turning, a drawer sliding) leaves the store and is drawn the usual way until it
// rests again. Hidden rooms are simply not drawn: the store keeps their pieces for when they return.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/desktop/gl_util.h"
#include "host/desktop/primitive_meshes.h"
#include "platform/math.h"
#include "platform/render.h"

namespace sneakout::desktop {

// A light volume's texels on the CPU: x across, z down the rows of a slice, y the slices, RGBA: the
// light in square-root space and the occlusion.
struct VolumeTexels {
  const unsigned char* texels = nullptr;
  int x = 0, y = 0, z = 0;
  platform::Vec3 origin{0};
  float cell = 1;
  float normal_offset = 0;  // how far off the surface along its normal the volume is read
  float intensity = 1;
  // Linear light (rgb) and occlusion (a) at a world point, filtered as the GPU filters it.
  platform::Vec4 Sample(const platform::Vec3& world) const;
};

class StaticWorld {
 public:
  struct Piece {  // what the renderer knows of a mesh renderer this frame
    const platform::MeshRenderer* renderer;
    const platform::Mat4* world;
    platform::Vec3 centre;
    int mesh;      // the primitive, high detail
    bool eligible;  // opaque, lit, not glowing, plain or a surface-array texture
    int layer;      // of the surface array, -1 for a plain colour
    int object_layer;
  };

  StaticWorld() = default;
  ~StaticWorld();
  StaticWorld(const StaticWorld&) = delete;
  StaticWorld& operator=(const StaticWorld&) = delete;

  bool Init();
  // Forgets every piece (a scene without a volume, or another volume).
  void Clear();
  // Once a frame, after the walk: notes which pieces changed, writes those that have rested long
  // enough, and returns for each piece its slot in the store (-1: draw it the usual way).
  void Track(const std::vector<Piece>& pieces, const VolumeTexels& volume, const std::vector<platform::Vec4>& baked,
             const std::vector<MeshData>& meshes, std::vector<int>& slots);

  // One camera's draw: `slots` are the stored pieces it sees, `distances` how far each is from the eye.
  struct Lights {
    int points = 0;
    // The nearest realtime lamps: the first two lit per pixel, the next two per vertex (as points).
    platform::Vec4 position[4];
    platform::Vec4 colour[4];
    platform::Vec4 spot[4];
    int dirs = 0;
    platform::Vec3 dir[2];
    platform::Vec3 dir_colour[2];
  };
  // Returns the number of draw calls.
  int Draw(const std::vector<std::pair<int, float>>& seen, const platform::Mat4& view_proj, const Lights& lights,
           bool surface_detail, GLuint surfaces);

  size_t storedVertices() const { return vertices_used_[0] + vertices_used_[1]; }

 private:
  static constexpr float kStep = 2.5f;       // world units between the vertices of a big face
  static constexpr int kMaxCuts = 24;         // per side of a face
  static constexpr float kEvenLight = 3;      // of 255: a face lit this evenly keeps only its corners
  static constexpr int kRestFrames = 8;       // unchanged this long before it is stored
  static constexpr size_t kWritesPerFrame = 60000;  // indices; the rest wait for the next frame
  // A piece not walked for this long (a room long hidden, a scene gone) is forgotten; it is written
  // again if it comes back.
  static constexpr uint64_t kForgetFrames = 1800;

  struct Signature {
    platform::Mat4 world;
    platform::Color colour;
    const void* material;
    const void* texture;
    int mesh;
    int layer;
    bool operator==(const Signature&) const = default;
  };
  struct Entry {
    Signature sig;
    int rested = 0;
    int buffer = -1;  // 0 plain, 1 textured; -1 not stored
    uint32_t first = 0, count = 0;  // its indices
    uint64_t seen = 0;               // the last frame it was walked
    int left = 0;                    // how often it left the store: it waits longer each time
  };
  struct Vertex {
    float position[3];
    float uv[2];
    float layer;
    uint8_t colour[4];  // the piece's colour as authored
    uint8_t light[4];   // rgb: half the square root of the baked light; a: the occlusion
    int8_t normal[4];
  };
  struct Buffer {
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vertex_capacity = 0, index_capacity = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint view_proj = -1, surfaces = -1, point_pos = -1, point_colour = -1, point_dir = -1, dir_dir = -1,
          dir_colour = -1, vertex_pos = -1, vertex_colour = -1;
  };

  void Write(Entry& entry, const Piece& piece, const VolumeTexels& volume, const std::vector<platform::Vec4>& baked,
             const std::vector<MeshData>& meshes);
  void Append(int buffer, const std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, Entry& entry);
  // Makes `id` hold at least `needed_bytes`, keeping its first `used_bytes`.
  void Grow(GLuint& id, size_t used_bytes, size_t& capacity_bytes, size_t needed_bytes);
  Program& ProgramFor(bool textured, int points, int dirs, int vertex_points);

  Buffer buffers_[2];
  size_t vertices_used_[2] = {0, 0};
  size_t indices_used_[2] = {0, 0};
  size_t dead_indices_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<const platform::MeshRenderer*, Entry> entries_;
  std::vector<Entry*> by_slot_;
  std::unordered_map<int, Program> programs_;
  std::vector<Vertex> scratch_vertices_;
  std::vector<uint32_t> scratch_indices_;
  bool ready_ = false;
};

}  // namespace sneakout::desktop
