/*
 * Turns a camera's settings and transform into matrices, and maps points between world space,
 * viewport space (0..1 across the picture, z the distance ahead) and pixels. Enabled cameras sit
 * in the engine's ScreenSystem list, which the static lookups read. The way out to the screen uses
 * the view and projection matrices, while the way back uses ViewportToLocal and the transform, so
 * a change to one path must be matched in the other. Both take their limits from SaneClip.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/registry.h"

namespace platform {

namespace {

// A designer can type anything into a camera; the math below must still give finite numbers.
struct Clip {
  float near_plane, far_plane, fov_degrees, ortho_size;
};

Clip SaneClip(const Camera& c) {
  Clip clip;
  clip.near_plane = std::isfinite(c.nearClipPlane) && c.nearClipPlane > 1e-4f ? c.nearClipPlane : 1e-4f;
  // The far plane stays beyond the near one, as the projection divides by their difference: near 5
  // with far 2 gives far 5.001.
  clip.far_plane = std::isfinite(c.farClipPlane) && c.farClipPlane > clip.near_plane + 1e-3f
                       ? c.farClipPlane
                       : clip.near_plane + 1e-3f;
  clip.fov_degrees = std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, 0.01f, 179.0f) : 60.0f;
  // A negative size is kept and flips the picture; only sizes near zero are replaced, because the
  // projection divides by this.
  clip.ortho_size =
      std::isfinite(c.orthographicSize) && std::fabs(c.orthographicSize) > 1e-6f ? c.orthographicSize : 1e-6f;
  return clip;
}

}  // namespace

Screen& ScreenOf(GameEngine& engine) {
  return engine.System<ScreenSystem>().screen;
}

// With several tagged cameras the one enabled first wins; depth plays no part.
Camera* Camera::main() {
  if (!HasCurrent()) return nullptr;
  const auto* system = CurrentEngine().FindSystem<ScreenSystem>();
  if (!system) return nullptr;
  for (Camera* c : system->cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  if (!HasCurrent()) return {};
  const auto* system = CurrentEngine().FindSystem<ScreenSystem>();
  if (!system) return {};
  std::vector<Camera*> out = system->cameras();
  // Sorts a copy, so the system keeps its enable order, which also settles equal depths here.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnable() {
  if (Engine* e = gameObject()->engine()) e->System<ScreenSystem>().cameras_.push_back(this);
}

void Camera::OnDisable() {
  Engine* e = gameObject()->engine();
  if (!e) return;
  // The list holds raw pointers, so a camera has to leave it when disabled.
  if (auto* system = e->FindSystem<ScreenSystem>()) std::erase(system->cameras_, this);
}

int Camera::pixelWidth() const {
  if (targetTexture) return targetTexture->width();
  Engine* e = gameObject()->engine();
  // A screen of 0 pixels counts as 1, which keeps aspect() and ScreenToViewportPoint from dividing
  // by zero.
  return e ? std::max(1, ScreenOf(*e).width) : 1;
}

int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height();
  Engine* e = gameObject()->engine();
  return e ? std::max(1, ScreenOf(*e).height) : 1;
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::ProjectionMatrix() const {
  const Clip clip = SaneClip(*this);
  if (orthographic) {
    // The size is half the view's height: 5 on a 1920x1080 screen shows 10 units by about 17.8.
    const float h = clip.ortho_size, w = h * aspect();
    return glm::ortho(-w, w, -h, h, clip.near_plane, clip.far_plane);
  }
  return glm::perspective(clip.fov_degrees * kDegToRad, aspect(), clip.near_plane, clip.far_plane);
}

Mat4 Camera::ViewMatrix() const {
  // Undoes position, then rotation. The transform's scale is left out, so scaling a camera does
  // not change its view.
  const Mat4 camera_from_world = glm::mat4_cast(glm::conjugate(transform()->rotation())) *
                                 glm::translate(Mat4(1.0f), -transform()->position());
  // Cameras look along their local +z but glm's projections look along -z, so a point 10 ahead
  // gets eye z -10.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * camera_from_world;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 eye = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix() * eye;
  // On the eye plane the projection has no answer; a tiny w keeps the result finite and on the
  // correct side, as the point is infinitely far off-screen either way.
  float w = clip.w;
  if (std::fabs(w) < 1e-7f) w = std::signbit(w) ? -1e-7f : 1e-7f;
  // Behind a perspective camera w is negative and x and y come out mirrored, so callers need to
  // check that z is positive.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// The inverse of the projection, written out instead of inverting matrices: exact at any distance, and
// an independent path that the round-trip tests hold against WorldToViewportPoint.
Vec3 Camera::ViewportToLocal(const Vec3& v) const {
  const Clip clip = SaneClip(*this);
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  // In perspective the half height grows with distance: at 90 degrees, z 10 and aspect 2, viewport
  // (1, 0.5) gives (20, 0, 10). At z 0 every point falls on the camera itself.
  const float half_h = orthographic ? clip.ortho_size : std::tan(clip.fov_degrees * 0.5f * kDegToRad) * v.z;
  return {nx * half_h * aspect(), ny * half_h, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  return transform()->position() + transform()->rotation() * ViewportToLocal(viewport);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  const Clip clip = SaneClip(*this);
  const Quat rotation = transform()->rotation();
  // The ray starts on the near plane, whose distance is above zero, so normalize never gets a zero
  // vector.
  const Vec3 local = ViewportToLocal(Vec3(viewport, clip.near_plane));
  Ray ray;
  ray.origin = transform()->position() + rotation * local;
  ray.direction = orthographic ? rotation * Vec3(0, 0, 1) : rotation * glm::normalize(local);
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Vec3 v = ScreenToViewportPoint(Vec3(screen, 0));
  return ViewportPointToRay(Vec2(v.x, v.y));
}

void RegisterCameraTypes(Registry& r) {
  r.Add<Camera>("Camera");
}

}  // namespace platform
