#pragma once
// The scene renderer's insides, shared by the scene_renderer*.cpp files beside this one; nothing
// outside them includes it.

#include "host/desktop/gl_util.h"
#include <string>

#include "platform/math.h"
#include "platform/render.h"

namespace sneakout::desktop {

// Instance attributes start after the mesh's position, normal and uv.
inline constexpr GLuint kInstanceAttrib = 3;
inline constexpr GLuint kInstanceAttribCount = 13;

// The programs' sources, in scene_renderer_shaders.cpp.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

inline bool IsTransparentMaterial(const platform::Material* m) {
  return m && (m->shader.find("Transparent") != std::string::npos || m->shader.find("Fade") != std::string::npos);
}
inline bool IsUnlitMaterial(const platform::Material* m) {
  return m && m->shader.find("Unlit") != std::string::npos;
}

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

}  // namespace sneakout::desktop
