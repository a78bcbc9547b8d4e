#pragma once
// Cameras as data, and the screen they draw to. The desktop host draws every enabled camera in depth
// order; everything here is plain math, so aiming, picking and screen-space UI work headless.
//
// Handedness, once for the whole engine. World and camera-local space are the editor's: +X right, +Y
// up, +Z forward, left-handed. ViewMatrix() turns world space into OpenGL eye space (right-handed,
// looking down -Z) by flipping Z after the inverse camera pose, and ProjectionMatrix() is a plain
// OpenGL projection (NDC depth -1..1). So ProjectionMatrix() * ViewMatrix() goes straight to the
// desktop host's shaders, and the flip turns triangle winding round: the host culls with that in mind.
//
// Screen points are pixels with the origin at the bottom-left; viewport points are 0..1 the same way.
// Their z is the distance in front of the camera along its forward axis (negative behind it).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace platform {

class Registry;
class Camera;

// The window (or the headless host's pretend window) in pixels. Hosts write it before each frame.
struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96;
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The engine's screen and the cameras that are enabled, in the order they were enabled.
class ScreenSystem : public EngineSystem {
 public:
  explicit ScreenSystem(Engine&) {}

  Screen screen;
  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  friend class Camera;
  std::vector<Camera*> cameras_;
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

inline std::span<const EnumEntry<CameraClearFlags>> EnumTable(CameraClearFlags) {
  static constexpr EnumEntry<CameraClearFlags> kTable[] = {{CameraClearFlags::SolidColor, "SolidColor"},
                                                           {CameraClearFlags::Depth, "Depth"},
                                                           {CameraClearFlags::Nothing, "Nothing"}};
  return kTable;
}

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // lower draws first, higher draws over it
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  int cullingMask = -1;  // one bit per layer; -1 sees every layer
  // Drawn into this instead of the screen when set (the minimap). Not a designer field: the code that
  // shows the texture creates it and hands it to both ends.
  std::shared_ptr<RenderTexture> targetTexture;

  template <class F>
  static void Reflect(F& f) {
    f.Field("orthographic", &Camera::orthographic);
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("depth", &Camera::depth);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("clearColor", &Camera::clearColor);
    f.Field("cullingMask", &Camera::cullingMask);
  }

  // The first enabled camera whose object is tagged "MainCamera", in the current engine; null if none.
  static Camera* main();
  // Enabled cameras of the current engine sorted by depth (ties keep enable order): the draw order.
  static std::vector<Camera*> AllCameras();

  // The target texture's size, else the screen's.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

  Mat4 ProjectionMatrix() const;
  Mat4 ViewMatrix() const;  // ignores the transform's scale, as a camera has no size

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // Rays start on the near plane; a perspective ray fans out from the eye, an orthographic one runs
  // along forward.
  Ray ViewportPointToRay(const Vec2& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Viewport x, y and distance to camera-local space (x right, y up, z forward).
  Vec3 ViewportToLocal(const Vec3& viewport) const;
};

// The engine's screen (creates the system on first use).
Screen& ScreenOf(GameEngine& engine);

void RegisterCameraTypes(Registry& r);

}  // namespace platform
