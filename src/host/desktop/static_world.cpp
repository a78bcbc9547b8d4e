/*
 * Copies mesh pieces that have stopped changing into two shared GL buffers, one for plain and one
 * for textured surfaces, and draws them with baked light carried per vertex. Init has to succeed
 * first, or Track gives out no slots. Track then compares each piece with its last known state,
 * passes rested ones through Write to Append, and rebuilds by_slot_. Draw looks its slot numbers
 * up in that table, so they must come from the latest Track with no Clear in between. Space given
 * up in the buffers is only counted, until Clear starts both from the beginning.
 */
#include "host/desktop/static_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace sneakout::desktop {

namespace {

using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// The baked light arrives per vertex, already in the square-root space the colours are authored in,
// so a pixel only multiplies it by its surface texel: sqrt(t² c² L) = t sqrt(c² L). Realtime lamps
// (a switched one) are still lit per pixel: close to a ceiling their pool is smaller than the grid.
constexpr const char* kStaticVertex = R"(
#ifndef DIR_LIGHTS
#define DIR_LIGHTS 0
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
#ifndef VERTEX_LIGHTS
#define VERTEX_LIGHTS 0
#endif
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in float a_layer;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_light;
layout(location = 5) in vec3 a_normal;
uniform mat4 u_viewProj;
uniform vec3 u_dirDir[2];
uniform vec3 u_dirColour[2];
uniform vec4 u_pointPos[2];
#if VERTEX_LIGHTS > 0
uniform vec4 u_vertexPos[VERTEX_LIGHTS];     // lamps beyond the nearest, taken per vertex
uniform vec4 u_vertexColour[VERTEX_LIGHTS];
#endif
out vec2 v_uv;
flat out float v_layer;
#if POINT_LIGHTS > 0
out vec3 v_base;    // the colour, linear
out vec3 v_light;   // the baked and directional light, linear
out float v_occlusion;
out vec3 v_normal;
out vec3 v_toLight[POINT_LIGHTS];  // (light - position) / range
#else
out vec3 v_colour;
#endif
void main() {
  vec3 baked = a_light.rgb * 2.0;
  vec3 light = baked * baked;
  vec3 n = a_normal;
#if DIR_LIGHTS > 0
  for (int i = 0; i < DIR_LIGHTS; ++i) light += u_dirColour[i] * max(dot(n, -u_dirDir[i]), 0.0) * a_light.a;
#endif
#if VERTEX_LIGHTS > 0
  for (int i = 0; i < VERTEX_LIGHTS; ++i) {
    vec3 to_light = (u_vertexPos[i].xyz - a_pos) * u_vertexPos[i].w;
    float r2 = dot(to_light, to_light);
    float att = clamp(5.0 - 5.0 * r2, 0.0, 1.0) / (1.0 + 25.0 * r2);
    light += u_vertexColour[i].rgb * (max(dot(n, to_light), 0.0) * inversesqrt(max(r2, 1e-8)) * att * a_light.a);
  }
#endif
#if POINT_LIGHTS > 0
  v_base = a_colour.rgb * a_colour.rgb;
  v_light = light;
  v_occlusion = a_light.a;
  v_normal = n;
  for (int i = 0; i < POINT_LIGHTS; ++i) v_toLight[i] = (u_pointPos[i].xyz - a_pos) * u_pointPos[i].w;
#else
  v_colour = sqrt(a_colour.rgb * a_colour.rgb * light);
#endif
  v_uv = a_uv;
  v_layer = a_layer;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Without point lights the colour arrives already rooted and is just multiplied by the texel. With
// them the base and baked light arrive linear, because lamp light has to be added before the
// square root is taken. Distances are in units of the lamp's range: r2 = 1 gives no light, and the
// fade to it begins at r2 = 0.8. A direction w of -0.5 or less turns the cone test off.
constexpr const char* kStaticFragment = R"(
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
in vec2 v_uv;
flat in float v_layer;
#if POINT_LIGHTS > 0
in vec3 v_base;
in vec3 v_light;
in float v_occlusion;
in vec3 v_normal;
in vec3 v_toLight[POINT_LIGHTS];
uniform vec4 u_pointColour[2];
uniform vec4 u_pointDir[2];
#else
in vec3 v_colour;
#endif
#ifdef TEXTURED
uniform sampler2DArray u_surfaces;
#endif
out vec4 o_colour;
void main() {
#if POINT_LIGHTS > 0
  // As the per-instance shader lights a pixel: the familiar falloff, times the cosine and the spot.
  vec3 live = vec3(0.0);
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 to_light = v_toLight[i];
    float r2 = dot(to_light, to_light);
    float inv = inversesqrt(max(r2, 1e-8));
    float att = clamp(5.0 - 5.0 * r2, 0.0, 1.0) / (1.0 + 25.0 * r2);
    if (u_pointDir[i].w > -0.5) att *= clamp(-dot(to_light, u_pointDir[i].xyz) * inv - u_pointDir[i].w, 0.0, 1.0);
    live += u_pointColour[i].rgb * (max(dot(v_normal, to_light), 0.0) * inv * att);
  }
  vec3 colour = sqrt(v_base * (v_light + live * v_occlusion));
#else
  vec3 colour = v_colour;
#endif
#ifdef TEXTURED
  o_colour = vec4(texture(u_surfaces, vec3(v_uv, v_layer)).rgb * colour, 1.0);
#else
  o_colour = vec4(colour, 1.0);
#endif
}
)";

uint8_t Unorm8(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// Scales by 127 on both sides, so -1 gives -127, zero stays exactly zero and -128 is not produced.
int8_t Snorm8(float v) {
  return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f));
}

// Write reads the vertices of these meshes in fours, each four being one face with its corners in
// order round the edge. A mesh added here must be laid out that way.
bool IsFlat(int mesh) {
  return mesh == static_cast<int>(platform::PrimitiveMesh::Cube) ||
         mesh == static_cast<int>(platform::PrimitiveMesh::Plane) ||
         mesh == static_cast<int>(platform::PrimitiveMesh::Quad);
}

}  // namespace

// Blends the eight texels round the point by their distance on each axis. It needs texels set and
// each dimension at least 1. The result is the stored bytes over 255, which Write squares to get
// linear light.
Vec4 VolumeTexels::Sample(const Vec3& world) const {
  // Texel centres sit at half cells, and the edges clamp, as GL_LINEAR with GL_CLAMP_TO_EDGE does.
  const Vec3 u = (world - origin) / cell - Vec3(0.5f);
  const int dims[3] = {x, y, z};
  int lo[3], hi[3];
  float f[3];
  for (int a = 0; a < 3; ++a) {
    // A point outside the volume takes the edge value. With four texels on an axis, u = 1.25 gives
    // lo 1, hi 2 and f 0.25, while u = 9 clamps to 3, where lo and hi are both 3.
    const float c = std::clamp(u[a], 0.0f, static_cast<float>(dims[a] - 1));
    lo[a] = std::min(static_cast<int>(std::floor(c)), dims[a] - 1);
    hi[a] = std::min(lo[a] + 1, dims[a] - 1);
    f[a] = c - static_cast<float>(lo[a]);
  }
  Vec4 sum(0);
  // The three bits of corner choose hi or lo for x, y and z: corner 5 takes hi x, lo y, hi z with
  // weight f0 * (1 - f1) * f2. The eight weights add up to 1.
  for (int corner = 0; corner < 8; ++corner) {
    const int ix = corner & 1 ? hi[0] : lo[0];
    const int iy = corner & 2 ? hi[1] : lo[1];
    const int iz = corner & 4 ? hi[2] : lo[2];
    const float w = (corner & 1 ? f[0] : 1 - f[0]) * (corner & 2 ? f[1] : 1 - f[1]) * (corner & 4 ? f[2] : 1 - f[2]);
    // Texels run along x, then z, then y, four bytes each. With x = 4 and z = 3, texel (1, 2, 1)
    // starts at ((2 * 3 + 1) * 4 + 1) * 4 = 116. The cast keeps the product out of int range
    // limits.
    const size_t at = ((static_cast<size_t>(iy) * z + iz) * x + ix) * 4;
    const unsigned char* t = texels + at;
    sum += Vec4(t[0], t[1], t[2], t[3]) * (w / 255.0f);
  }
  return sum;
}

// The GL context must still be current here. If Init never ran the buffer names are 0, which GL
// ignores when deleting.
StaticWorld::~StaticWorld() {
  for (Buffer& b : buffers_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ebo);
  }
  for (auto& [key, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// Needs a current GL context, and is meant to run once because it overwrites the buffer names.
// Both lampless programs are built here since Draw falls back on them when a variant with lamps
// fails.
bool StaticWorld::Init() {
  for (Buffer& b : buffers_) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ebo);
  }
  ready_ = ProgramFor(false, 0, 0, 0).id != 0 && ProgramFor(true, 0, 0, 0).id != 0;
  return ready_;
}

// Capacities and GL storage are kept, so refilling needs no new allocation up to the old size. The
// entries lose their rest counts too, and each piece waits the basic kRestFrames again.
void StaticWorld::Clear() {
  entries_.clear();
  // Nothing of the buffers is drawn any more; their storage is written over from the start.
  by_slot_.clear();
  for (int i = 0; i < 2; ++i) vertices_used_[i] = indices_used_[i] = 0;
  dead_indices_ = 0;
}

// Builds a shader variant on first use and keeps it. A failed build is kept as well, with id 0, so
// it is not compiled again every frame. The reference stays valid as more variants are added,
// because unordered_map does not move its elements.
StaticWorld::Program& StaticWorld::ProgramFor(bool textured, int points, int dirs, int vertex_points) {
  // Bit 0 is the texture, bits 1 to 3 the point lights, 4 to 6 the directional ones and the rest
  // the vertex lamps, so points and dirs must each stay below 8. Textured with 2 points, 1 dir and
  // 1 vertex lamp is 1 + 4 + 16 + 128 = 149.
  const int key = (textured ? 1 : 0) | (points << 1) | (dirs << 4) | (vertex_points << 7);
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  std::string defines = textured ? "#define TEXTURED\n" : "";
  defines += "#define POINT_LIGHTS " + std::to_string(points) + "\n#define DIR_LIGHTS " + std::to_string(dirs) +
             "\n#define VERTEX_LIGHTS " + std::to_string(vertex_points) + "\n";
  Program p;
  p.id = BuildProgram(std::string("static") + (textured ? " textured" : "") + " p" + std::to_string(points) + " d" +
                          std::to_string(dirs) + " v" + std::to_string(vertex_points),
                      defines, kStaticVertex, kStaticFragment);
  if (p.id) {
    // A uniform that the variant leaves out gets location -1, and GL ignores uploads to it.
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.view_proj = at("u_viewProj");
    p.surfaces = at("u_surfaces");
    p.point_pos = at("u_pointPos");
    p.point_colour = at("u_pointColour");
    p.point_dir = at("u_pointDir");
    p.dir_dir = at("u_dirDir");
    p.dir_colour = at("u_dirColour");
    p.vertex_pos = at("u_vertexPos");
    p.vertex_colour = at("u_vertexColour");
  }
  return programs_.emplace(key, p).first->second;
}

// An entry goes from changed, to resting, to stored, and back to changed when its signature
// differs. Entries are erased only before by_slot_ starts to fill, so the pointers put there hold
// until the next Track or Clear.
void StaticWorld::Track(const std::vector<Piece>& pieces, const VolumeTexels& volume,
                        const std::vector<Vec4>& baked, const std::vector<MeshData>& meshes,
                        std::vector<int>& slots) {
  // Sized before the early return, so the caller can index it and finds -1 everywhere when nothing
  // can be stored.
  slots.assign(pieces.size(), -1);
  by_slot_.clear();
  if (!ready_ || !volume.texels) return;
  // Too much of the store is pieces that moved away: start it afresh, the pieces come back as they rest.
  const size_t used = indices_used_[0] + indices_used_[1];
  // Both limits must be passed: 250000 dead of 400000 used clears the store, 250000 of 600000 does
  // not. The first limit keeps a small store from being rebuilt over a few moved pieces.
  if (dead_indices_ > 200000 && dead_indices_ * 2 > used) Clear();
  ++frame_;
  // The sweep visits all entries, so it runs on one frame in 64; an entry may outlive
  // kForgetFrames by up to 63 frames.
  if (frame_ % 64 == 0) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame_ - it->second.seen <= kForgetFrames) {
        ++it;
        continue;
      }
      // The indices stay in the buffer as a gap, since single ranges are not reused.
      if (it->second.buffer >= 0) dead_indices_ += it->second.count;
      it = entries_.erase(it);
    }
  }
  size_t written = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const platform::MeshRenderer& r = *piece.renderer;
    // Material and texture are compared by address, the matrix and colour by value.
    const Signature sig{*piece.world, r.EffectiveColor(), r.sharedMaterial().get(), r.EffectiveMainTexture().get(),
                        piece.mesh, piece.layer};
    auto [it, added] = entries_.try_emplace(piece.renderer);
    Entry& e = it->second;
    e.seen = frame_;
    if (added || !(e.sig == sig)) {
      if (e.buffer >= 0) {
        dead_indices_ += e.count;
        // The cap limits the wait below: 0 departures ask for 8 frames, 3 ask for 64, and 8 or
        // more ask for 8 << 8 = 2048.
        e.left = std::min(e.left + 1, 8);
      }
      e.sig = sig;
      e.rested = 0;
      e.buffer = -1;
      continue;
    }
    // A figure that pauses now and then would be written again at every pause: each time a piece
    // leaves the store it must rest twice as long before it comes back.
    const int rest = kRestFrames << e.left;
    // Counting stops at the goal, so the counter cannot overflow on a piece that never moves.
    if (e.rested < rest) ++e.rested;
    // Eligibility is not part of the signature. A stored piece that turns ineligible gets no slot
    // but keeps its place, and is drawn from it again, without a new write, once eligible.
    if (!piece.eligible) continue;
    // The budget is checked before the write, not against its size, so a piece larger than
    // kWritesPerFrame still gets in; later ones wait for another frame.
    if (e.buffer < 0 && e.rested >= rest && written < kWritesPerFrame) {
      Write(e, piece, volume, baked, meshes);
      written += e.count;
    }
    // A piece written just above gets its slot in the same frame.
    if (e.buffer >= 0) {
      slots[i] = static_cast<int>(by_slot_.size());
      by_slot_.push_back(&e);
    }
  }
}

// Builds the piece in the scratch vectors with indices counted from its own first vertex, then
// hands them to Append, which places them and fills in the entry. If no triangle is left the entry
// stays unstored.
void StaticWorld::Write(Entry& entry, const Piece& piece, const VolumeTexels& volume,
                        const std::vector<Vec4>& baked, const std::vector<MeshData>& meshes) {
  const Mat4& world = *piece.world;
  const glm::mat3 basis(world);
  // The inverse transpose keeps normals at right angles to their surface when the axes are scaled
  // unevenly.
  const glm::mat3 normal_matrix = glm::inverseTranspose(basis);
  const platform::MeshRenderer& r = *piece.renderer;
  const platform::Material* m = r.sharedMaterial().get();
  const platform::Color colour = r.EffectiveColor();
  const Vec2 scale = m ? m->mainTextureScale : Vec2(1, 1);
  const Vec2 offset = m ? m->mainTextureOffset : Vec2(0, 0);
  // The lengths of the basis columns are the piece's scale along its own axes.
  const Vec3 size(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
  // Faces turned towards the nearest baked lamp take more of the volume's light (as in the shader).
  Vec3 bake_dir(0);
  // Distance times l.w is the share of the lamp's range used up, so starting at 1 leaves out lamps
  // that do not reach the centre. A lamp at a quarter of its range gives bake_dir a length of
  // 0.75. The lower bound avoids dividing by zero when a lamp sits at the centre.
  float best = 1;
  for (const Vec4& l : baked) {
    const Vec3 d = Vec3(l) - piece.centre;
    const float reach = glm::length(d) * l.w;
    if (reach < best && reach > 1e-6f) {
      best = reach;
      bake_dir = d / glm::length(d) * (1 - reach);
    }
  }
  const bool flat = IsFlat(piece.mesh);
  const MeshData& mesh = meshes[piece.mesh];

  std::vector<Vertex>& out = scratch_vertices_;
  std::vector<uint32_t>& tris = scratch_indices_;
  out.clear();
  tris.clear();
  // Appends one finished vertex to out and returns its world position, which the flat path needs
  // for winding its triangles.
  auto vertex = [&](const Vec3& local, const Vec3& local_normal, const Vec2& mesh_uv) {
    const Vec3 p = Vec3(world * Vec4(local, 1));
    const Vec3 n = glm::normalize(normal_matrix * local_normal);
    Vec2 st;
    if (piece.layer >= 0) {
      if (flat) {
        // Scaling the local point makes the texture repeat by size in the world and not stretch
        // with the piece. On a face with normal (0, 1, 0) and size (4, 1, 2), local (0.5, 0.5,
        // 0.5) gives st (2, 1).
        const Vec3 q = local * size;
        const Vec3 axis = glm::abs(local_normal);
        st = axis.x > 0.5f ? Vec2(q.z, q.y) : (axis.y > 0.5f ? Vec2(q.x, q.z) : Vec2(q.x, q.y));
      } else {
        // Other meshes keep their own mapping, repeated by size: a size of (1, 2, 1) multiplies u
        // by 3 and v by 4.
        st = mesh_uv * Vec2(3.0f * std::max(size.x, size.z), 2.0f * size.y);
      }
    } else {
      st = mesh_uv;
    }
    const Vec2 uv = st * scale + offset;
    // The reading is taken a little off the surface, so that it comes from the space in front of
    // the face and less from what lies behind it.
    const Vec4 s = volume.Sample(p + n * volume.normal_offset);
    // With no lamp in reach the factor is 0.75. Facing a lamp at a quarter of its range it is 0.75
    // + 0.4 * 0.75 = 1.05, and facing away 0.45, each times the intensity.
    const float face = (0.75f + 0.4f * glm::dot(n, bake_dir)) * volume.intensity;
    // The volume holds light in square-root space; what a vertex carries is half the root of its light.
    const Vec3 root = glm::sqrt(glm::max(Vec3(s) * Vec3(s) * face, Vec3(0))) * 0.5f;
    Vertex v;
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    // Plain pieces have layer -1 and store 0; their buffer is drawn without the texture, so the
    // value is not read.
    v.layer = static_cast<float>(std::max(piece.layer, 0));
    v.colour[0] = Unorm8(colour.r), v.colour[1] = Unorm8(colour.g), v.colour[2] = Unorm8(colour.b);
    v.colour[3] = Unorm8(colour.a);
    // Halving the root leaves room for light up to 4 in a byte: light 1 is stored as 128 and light
    // 4 as 255. The vertex shader doubles and squares it back.
    v.light[0] = Unorm8(root.x), v.light[1] = Unorm8(root.y), v.light[2] = Unorm8(root.z), v.light[3] = Unorm8(s.w);
    v.normal[0] = Snorm8(n.x), v.normal[1] = Snorm8(n.y), v.normal[2] = Snorm8(n.z), v.normal[3] = 0;
    out.push_back(v);
    return p;
  };
  // Front faces wind so that, in world numbers, cross(b - a, c - a) points out of the surface.
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c, const Vec3& pa, const Vec3& pb, const Vec3& pc,
                      const Vec3& outward) {
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    // A sliver with almost no area has no dependable direction to compare with, and would cover no
    // pixels.
    if (glm::dot(face, face) < 1e-14f) return;
    // Testing against the outward normal also settles pieces with a mirroring scale, so the flat
    // path needs no check of the determinant.
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  };
  if (flat) {
    // Each face is four corners in order round its edge; cut it into a grid by its size in the world.
    for (size_t f = 0; f + 3 < mesh.vertices.size(); f += 4) {
      const MeshVertex* q = &mesh.vertices[f];
      const Vec3 c0 = Vec3(world * Vec4(q[0].position, 1));
      const Vec3 along_u = Vec3(world * Vec4(q[1].position, 1)) - c0;
      // Corner 3 is the other neighbour of corner 0, and corner 2 lies diagonally opposite; the
      // blends in grid rely on this order.
      const Vec3 along_v = Vec3(world * Vec4(q[3].position, 1)) - c0;
      // A side of 6 units gives ceil(2.4) = 3 cuts, and one of zero length still gives 1. Beyond
      // 60 units the count stays at 24 and the cells grow wider than kStep.
      const int nu = std::clamp(static_cast<int>(std::ceil(glm::length(along_u) / kStep)), 1, kMaxCuts);
      const int nv = std::clamp(static_cast<int>(std::ceil(glm::length(along_v) / kStep)), 1, kMaxCuts);
      const Vec3 outward = glm::normalize(normal_matrix * q[0].normal);
      const uint32_t base = static_cast<uint32_t>(out.size());
      std::vector<Vec3> positions;
      // Writes the face row by row along u, (cuts_u + 1) * (cuts_v + 1) vertices in all. Cutting
      // out back to base first lets a second call replace the first grid.
      auto grid = [&](int cuts_u, int cuts_v) {
        out.resize(base);
        positions.clear();
        for (int j = 0; j <= cuts_v; ++j)
          for (int i = 0; i <= cuts_u; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(cuts_u);
            const float t = static_cast<float>(j) / static_cast<float>(cuts_v);
            const Vec3 local =
                glm::mix(glm::mix(q[0].position, q[1].position, s), glm::mix(q[3].position, q[2].position, s), t);
            const Vec2 uv = glm::mix(glm::mix(q[0].uv, q[1].uv, s), glm::mix(q[3].uv, q[2].uv, s), t);
            positions.push_back(vertex(local, q[0].normal, uv));
          }
      };
      grid(nu, nv);
      // A face the light crosses evenly (most hidden faces, many small ones) needs only its corners.
      auto even = [&]() {
        // The pointer holds because nothing is added to out during the test. With nu = 3 and nv =
        // 2 the corners are vertices 0, 3, 8 and 11.
        const Vertex* g = &out[base];
        const Vertex& a = g[0];
        const Vertex& b = g[nu];
        const Vertex& c = g[nv * (nu + 1)];
        const Vertex& d = g[nv * (nu + 1) + nu];
        for (int j = 0; j <= nv; ++j)
          for (int i = 0; i <= nu; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(nu);
            const float t = static_cast<float>(j) / static_cast<float>(nv);
            for (int k = 0; k < 4; ++k) {
              // Blends the corner bytes at this grid point and compares them with the stored ones,
              // occlusion included. One channel off by more than kEvenLight keeps the whole grid.
              const float expected = (1 - t) * ((1 - s) * a.light[k] + s * b.light[k]) + t * ((1 - s) * c.light[k] + s * d.light[k]);
              if (std::abs(expected - static_cast<float>(g[j * (nu + 1) + i].light[k])) > kEvenLight) return false;
            }
          }
        return true;
      };
      int cuts_u = nu, cuts_v = nv;
      if ((nu > 1 || nv > 1) && even()) {
        // The cuts must change along with the grid, since at and the loops below count by them.
        cuts_u = cuts_v = 1;
        grid(1, 1);
      }
      auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cuts_u + 1) + i); };
      for (int j = 0; j < cuts_v; ++j)
        for (int i = 0; i < cuts_u; ++i) {
          // The cell's corners go round its edge, and both triangles share the diagonal from a to
          // c. Vertex numbers need base added; positions starts afresh with each face and does
          // not.
          const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
          triangle(base + a, base + b, base + c, positions[a], positions[b], positions[c], outward);
          triangle(base + a, base + c, base + d, positions[a], positions[c], positions[d], outward);
        }
    }
  } else {
    std::vector<Vec3> positions;
    positions.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) positions.push_back(vertex(v.position, v.normal, v.uv));
    // A negative determinant turns the winding inside out. These meshes carry their own index
    // order, so swapping two corners of each triangle restores it.
    const bool mirrored = glm::determinant(basis) < 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
      if (mirrored) std::swap(b, c);
      tris.insert(tris.end(), {a, b, c});
    }
  }
  if (tris.empty()) return;
  Append(piece.layer >= 0 ? 1 : 0, out, tris, entry);
}

// Buffers cannot be resized in place with their contents, so a larger one is made, the used part
// copied on the GPU and the name in id replaced. The first growth gives at least 262144 bytes, the
// next at least 393216.
void StaticWorld::Grow(GLuint& id, size_t used_bytes, size_t& capacity_bytes, size_t needed_bytes) {
  if (needed_bytes <= capacity_bytes) return;
  // Half as much again: a software renderer keeps buffers in the process's memory, where doubling left
  // up to half of the house's store unused.
  size_t capacity = std::max<size_t>(capacity_bytes + capacity_bytes / 2, 1 << 18);
  while (capacity < needed_bytes) capacity += capacity / 2;
  GLuint grown = 0;
  glGenBuffers(1, &grown);
  // The copy targets are used because binding an element array buffer would change whichever
  // vertex array is bound.
  glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STATIC_DRAW);
  if (used_bytes > 0) {
    glBindBuffer(GL_COPY_READ_BUFFER, id);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(used_bytes));
  }
  // The old buffer may go only after the copy has been issued from it.
  glDeleteBuffers(1, &id);
  id = grown;
  capacity_bytes = capacity;
}

// Adds a piece at the end of one buffer pair and records its range in the entry. The caller's
// indices are changed in place.
void StaticWorld::Append(int buffer, const std::vector<Vertex>& vertices, std::vector<uint32_t>& indices,
                         Entry& entry) {
  Buffer& b = buffers_[buffer];
  const uint32_t base = static_cast<uint32_t>(vertices_used_[buffer]);
  // Indices become absolute within the buffer, which lets Draw join neighbouring pieces into one
  // call without a base vertex.
  for (uint32_t& i : indices) i += base;
  const size_t vbytes = vertices_used_[buffer] * sizeof(Vertex);
  const size_t ibytes = indices_used_[buffer] * sizeof(uint32_t);
  const GLuint old_vbo = b.vbo, old_ebo = b.ebo;
  Grow(b.vbo, vbytes, b.vertex_capacity, vbytes + vertices.size() * sizeof(Vertex));
  Grow(b.ebo, ibytes, b.index_capacity, ibytes + indices.size() * sizeof(uint32_t));
  // The vertex array comes first because it remembers the element buffer bound while it is
  // current.
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vbytes), static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                  vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(ibytes),
                  static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data());
  if (old_vbo != b.vbo || old_ebo != b.ebo || vbytes == 0) {
    // A grown buffer is a new one: point the attributes at it.
    auto attrib = [](GLuint index, GLint n, GLenum type, GLboolean normalise, size_t offset) {
      glEnableVertexAttribArray(index);
      // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this call, so a replaced
      // buffer would otherwise leave the array reading the deleted one.
      glVertexAttribPointer(index, n, type, normalise, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    attrib(2, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex, layer));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, colour));
    attrib(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, light));
    attrib(5, 3, GL_BYTE, GL_TRUE, offsetof(Vertex, normal));
  }
  glBindVertexArray(0);
  entry.buffer = buffer;
  // Counted in indices, not bytes; Draw turns it into a byte offset.
  entry.first = static_cast<uint32_t>(indices_used_[buffer]);
  entry.count = static_cast<uint32_t>(indices.size());
  vertices_used_[buffer] += vertices.size();
  indices_used_[buffer] += indices.size();
}

// The caller must have the surface array bound to texture unit 2. The vertex array is unbound at
// the end, while the last program stays in use.
int StaticWorld::Draw(const std::vector<std::pair<int, float>>& seen, const Mat4& view_proj, const Lights& lights,
                      bool surface_detail, GLuint surfaces) {
  if (seen.empty()) return 0;
  // Neighbours in the store draw as one run; runs go nearest first, so what they hide is spared.
  struct Run {
    int buffer;
    uint32_t first, count;
    float distance;
  };
  std::vector<Run> runs;
  runs.reserve(seen.size());
  for (const auto& [slot, distance] : seen) {
    const Entry& e = *by_slot_[slot];
    runs.push_back({e.buffer, e.first, e.count, distance});
  }
  // Sorting by place in the store puts adjoining ranges next to each other for the merge.
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.buffer != b.buffer ? a.buffer < b.buffer : a.first < b.first; });
  size_t merged = 0;
  for (size_t i = 1; i < runs.size(); ++i) {
    Run& last = runs[merged];
    // Ranges (0, 36) and (36, 12) of one buffer join into (0, 48). One starting at 60 stays apart,
    // because the gap may hold dead or unseen pieces.
    if (runs[i].buffer == last.buffer && runs[i].first == last.first + last.count) {
      last.count += runs[i].count;
      // A joined run is ordered by its nearest piece.
      last.distance = std::min(last.distance, runs[i].distance);
    } else {
      runs[++merged] = runs[i];
    }
  }
  runs.resize(merged + 1);
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance < b.distance; });

  const int points = std::min(lights.points, 2), dirs = std::min(lights.dirs, 2);
  // Three lamps make two per pixel and one per vertex. Any past the fourth are left out.
  const int vertex_points = std::clamp(lights.points - 2, 0, 2);
  int draws = 0;
  int bound = -1;
  for (const Run& run : runs) {
    // Ordering by distance can alternate between the two buffers, so program and uniforms are set
    // again at each change; -1 forces it for the first run.
    if (run.buffer != bound) {
      // Both buffers share one vertex layout, so the textured one can be drawn by the plain
      // program when surface detail is off.
      const bool textured = run.buffer == 1 && surface_detail && surfaces != 0;
      Program* chosen = &ProgramFor(textured, points, dirs, vertex_points);
      // A variant that did not build falls back to the plain one Init checked: unlit by the lamps,
      // but drawn.
      if (!chosen->id) chosen = &ProgramFor(textured, 0, 0, 0);
      Program& p = *chosen;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
      if (p.surfaces >= 0) glUniform1i(p.surfaces, 2);
      // After the fallback the lamp locations are -1, so these uploads do nothing and need no
      // check of their own.
      if (points) {
        glUniform4fv(p.point_pos, points, glm::value_ptr(lights.position[0]));
        glUniform4fv(p.point_colour, points, glm::value_ptr(lights.colour[0]));
        glUniform4fv(p.point_dir, points, glm::value_ptr(lights.spot[0]));
      }
      if (vertex_points) {
        glUniform4fv(p.vertex_pos, vertex_points, glm::value_ptr(lights.position[2]));
        glUniform4fv(p.vertex_colour, vertex_points, glm::value_ptr(lights.colour[2]));
      }
      if (dirs) {
        glUniform3fv(p.dir_dir, dirs, glm::value_ptr(lights.dir[0]));
        glUniform3fv(p.dir_colour, dirs, glm::value_ptr(lights.dir_colour[0]));
      }
      glBindVertexArray(buffers_[run.buffer].vao);
      bound = run.buffer;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(run.first) * sizeof(uint32_t)));
    ++draws;
  }
  glBindVertexArray(0);
  return draws;
}

}  // namespace sneakout::desktop
