// The passes of one camera: the pieces it sees batched and drawn instanced, the outline highlight and
// the line renderers.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/line_strip.h"
#include "host/desktop/scene_renderer.h"
#include "host/desktop/scene_renderer_internal.h"
#include "platform/object.h"

namespace sneakout::desktop {

namespace {

using platform::Color;
using platform::Mat4;
using platform::Vec3;
using platform::Vec4;

bool IsTransparent(const platform::Material* m) {
  return IsTransparentMaterial(m);
}
bool IsUnlit(const platform::Material* m) {
  return IsUnlitMaterial(m);
}

void CopyColour(float out[4], const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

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
  // The nearest baked lamp that reaches the piece: faces turned to it take more of the volume's light.
  // Full length at the lamp, none at its range, so a room's edge does not change as a lamp drops out.
  Vec3 bake_dir(0);
  float best = 1;
  for (const Vec4& l : baked_) {
    const Vec3 d = Vec3(l) - item.centre;
    const float reach = glm::length(d) * l.w;
    if (reach < best && reach > 1e-6f) {
      best = reach;
      bake_dir = d / glm::length(d) * (1 - reach);
    }
  }
  out.bake_dir[0] = bake_dir.x;
  out.bake_dir[1] = bake_dir.y;
  out.bake_dir[2] = bake_dir.z;
  // One sample where the piece stands lights all of it: what is drawn this way moves (a figure, a door
  // swinging, something carried), and a per-pixel read of the volume cost as much as the rest of its
  // shading. The intensity goes into the root, so the shader's square gives it back.
  Vec4 probe(0, 0, 0, 1);
  if (volume_.texels) {
    probe = volume_.sampler.Sample(item.centre);
    const float root = std::sqrt(std::max(volume_.intensity, 0.0f));
    probe = Vec4(Vec3(probe) * root, probe.w);
  }
  for (int i = 0; i < 4; ++i) out.probe[i] = probe[i];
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
  glVertexAttribPointer(kInstanceAttrib + 11, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, bake_dir)));
  glVertexAttribPointer(kInstanceAttrib + 12, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, probe)));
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
  // Key, from the top: distance band, texture, light mask, world tiling, mesh, textured, unlit, mirrored.
  struct Drawn {
    uint64_t key;
    float depth;  // along the view direction
    size_t item;
    int layer;  // of the surface array, for world-tiled pieces
  };
  std::vector<Drawn> opaque, transparent;
  std::vector<size_t> outlined, fire;
  struct Seen {
    size_t item;
    float distance;   // from the eye to the nearest point of the box
    float radius_px;  // the box's half diagonal on screen
  };
  std::vector<Seen> seen;
  std::vector<std::pair<int, float>> stored;  // slots in the store of pieces at rest, and distances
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
    if (IsFire(*item.renderer)) {
      fire.push_back(i);
      continue;
    }
    if (item.slot >= 0 && item.outline < 0) {
      stored.push_back({item.slot, s.distance});
      continue;
    }
    const platform::Material* m = item.renderer->sharedMaterial().get();
    const std::shared_ptr<platform::Texture> texture = item.renderer->EffectiveMainTexture();
    // Surfaces tiled by world size are layers of one array texture: the house's many materials keep
    // to a few batches (a texture switch per material cost more on the CPU than the drawing).
    const bool surface = texture && m && m->GetFloat("_WorldTiling") > 0;
    int layer = -1;
    if (surface && surface_detail_) {
      auto [at, added] = surface_layers_.try_emplace(texture.get(), -1);
      if (added) at->second = textures_.SurfaceLayer(texture->path());
      layer = at->second;
    }
    const bool world_tiling = layer >= 0;
    const GLuint tex = world_tiling ? textures_.SurfaceArray()
                       : texture && !(surface && !surface_detail_) ? textures_.Get(texture.get())
                                                                   : 0;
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
                         (static_cast<uint64_t>(mask) << 8) | (world_tiling ? 0x80u : 0u) |
                         (static_cast<uint64_t>(mesh) << 3) |
                         (textured ? 4u : 0u) | (unlit ? 2u : 0u) | (item.mirrored ? 1u : 0u);
    const float depth = glm::dot(item.centre - eye, forward);
    (IsTransparent(m) ? transparent : opaque).push_back({key, depth, i, layer});
    if (item.outline >= 0) outlined.push_back(i);
  }
  stats_.renderers += static_cast<int>(opaque.size() + transparent.size() + fire.size() + stored.size());
  stats_.stored += static_cast<int>(stored.size());
  stats_.outlined += static_cast<int>(outlined.size());
  // Front to back within a batch, so the depth test spares most hidden pixels their lighting.
  std::sort(opaque.begin(), opaque.end(), [](const Drawn& a, const Drawn& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  std::sort(transparent.begin(), transparent.end(),
            [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

  std::sort(fire.begin(), fire.end(), [&](size_t a, size_t b) { return items_[a].mesh < items_[b].mesh; });
  const size_t fire_base = opaque.size() + transparent.size();
  upload_.resize(fire_base + fire.size());
  auto fill = [&](Instance& out, const Drawn& d) {
    const uint32_t mask = static_cast<uint32_t>((d.key >> 8) & 0xFF);
    int picked[kMaxLightsPerDraw];
    uint32_t folded = mask;
    for (int k = 0, n = LightsInMask(mask, picked); k < n; ++k) folded &= ~(1u << picked[k]);
    FillInstance(out, items_[d.item], folded);
    out.emission[3] = static_cast<float>(std::max(d.layer, 0));
  };
  for (size_t i = 0; i < opaque.size(); ++i) fill(upload_[i], opaque[i]);
  for (size_t i = 0; i < transparent.size(); ++i) fill(upload_[opaque.size() + i], transparent[i]);
  for (size_t i = 0; i < fire.size(); ++i) FillFireInstance(upload_[fire_base + i], items_[fire[i]]);
  instances_.Upload(upload_.data(), upload_.size() * sizeof(Instance));

  ++camera_serial_;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.SurfaceArray());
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
      const bool world_tiling = (key & 0x80u) != 0;
      const bool baked = volume_.texels != nullptr && !unlit;
      Program& p = Surface({textured, unlit, static_cast<int>(directional_.size()), count, spots, flat,
                            world_tiling, baked});
      if (&p != current) {
        glUseProgram(p.id);
        if (p.camera_serial != camera_serial_) {
          glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
          glUniform1i(p.tex, 0);
          if (p.surfaces >= 0) glUniform1i(p.surfaces, 2);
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
      if (!world_tiling)  // those read the surface array, bound once for the camera
        glBindTexture(GL_TEXTURE_2D,
                      textured ? static_cast<GLuint>((key >> 16) & 0xFFFFFFFFu) : textures_.white());
      DrawInstances(mesh, base + i, j - i);
      i = j;
    }
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (!stored.empty()) {
    // The pieces at rest first: they are most of the picture and the cheapest pixels, and what they
    // hide of the rest then fails the depth test before its dearer shading.
    StaticWorld::Lights lights;
    for (const PointLight& l : points_) {
      if (lights.points == 4) break;
      lights.position[lights.points] = l.position;
      lights.colour[lights.points] = l.colour;
      lights.spot[lights.points] = l.spot;
      ++lights.points;
    }
    for (const DirectionalLight& d : directional_) {
      if (lights.dirs == 2) break;
      lights.dir[lights.dirs] = d.direction;
      lights.dir_colour[lights.dirs] = d.colour;
      ++lights.dirs;
    }
    glFrontFace(GL_CW);
    stats_.draw_calls += static_.Draw(stored, view_proj, lights, surface_detail_, textures_.SurfaceArray());
  }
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
  DrawFire(fire, fire_base, view_proj);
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
  std::vector<LineStripVertex> strip;
  std::vector<LineVertex> vertices;
  glUseProgram(line_.id);
  glUniformMatrix4fv(line_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform1i(line_.tex, 0);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  for (const LineItem& item : lines_) {
    if (!camera.Sees(item.layer)) continue;
    const platform::LineRenderer& line = *item.line;
    BuildLineStrip(line, item.points, item.forward, eye, strip);
    vertices.clear();
    for (const LineStripVertex& v : strip)
      vertices.push_back({{v.position.x, v.position.y, v.position.z},
                          {v.uv.x, v.uv.y},
                          {v.colour.r, v.colour.g, v.colour.b, v.colour.a}});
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
