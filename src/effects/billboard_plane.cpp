#include "effects/billboard_plane.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/camera.h"

namespace sneakout {

void BillboardPlane::Start() {
  if (platform::Camera* camera = platform::Camera::main()) _CameraTransform = camera->transform();
  _StoredUp.clear();
  for (const auto& billboard : Billboards)
    _StoredUp.push_back(billboard ? billboard->up() : platform::Vec3(0, 1, 0));
}

platform::Quat BillboardPlane::Facing(const platform::Vec3& position, const platform::Vec3& up,
                                      const platform::Vec3& eye, const platform::Vec3& cameraRight,
                                      float blendMax, const platform::Quat& current) {
  const platform::Vec3 to = position - eye;
  const platform::Vec3 side = glm::cross(cameraRight, up);
  const float kTiny = 1e-10f;
  // A camera standing on the plane's centre gives nothing to turn to.
  if (glm::dot(to, to) < kTiny) return current;
  const platform::Vec3 d = glm::normalize(to);
  const platform::Quat q1 = platform::QuatLookRotation(d, up);
  // A camera rolled so that its right-hand side runs along the plane's up has no side to turn to.
  if (glm::dot(side, side) < kTiny) return q1;
  platform::Quat q2 = platform::QuatLookRotation(glm::normalize(side), up);
  const float along = glm::dot(up, d);
  const float k = along > -0.5f ? 0.0f : -along - 0.5f;
  const float t = std::clamp(std::min(blendMax, 2 * k), 0.0f, 1.0f);
  // Normalised blend along the shorter way round.
  if (glm::dot(q1, q2) < 0) q2 = -q2;
  return glm::normalize(q1 * (1 - t) + q2 * t);
}

void BillboardPlane::Update() {
  platform::Transform* camera = _CameraTransform.Get();
  if (!camera) return;
  const platform::Vec3 eye = camera->position();
  const platform::Vec3 right = camera->right();
  const size_t count = std::min(Billboards.size(), _StoredUp.size());
  for (size_t i = 0; i < count; ++i) {
    platform::Transform* billboard = Billboards[i].Get();
    if (!billboard) continue;
    billboard->SetRotation(Facing(billboard->position(), _StoredUp[i], eye, right, BillboardBlendMax,
                                    billboard->rotation()));
  }
}

}  // namespace sneakout
