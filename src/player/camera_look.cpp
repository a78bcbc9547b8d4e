#include "player/camera_look.h"

#include <algorithm>
#include <cmath>

#include "core/access_options.h"
#include "core/game_manager.h"
#include "core/center_handle.h"

namespace sneakout {
namespace {

constexpr float kPitchLimit = 85.0f;

// Euler degrees come back in 0..360; the look keeps pitch in -180..180 so the clamp works.
float SignedDegrees(float degrees) {
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

void CameraLook::Update() {
  // The close-up view owns the look input while it is open.
  if (GameManager* gm = GameManager::Instance(); gm && gm->_GameState == GameManager::GameState::JustLooks)
    return;
  const float t = platform::Current().time().deltaTime;
  if (platform::Transform* target = _viewCenter.Get())
    LookAtTarget(*target, t);
  else
    LookByHand(t);
  PlaceCenter();
}

void CameraLook::LookByHand(float t) {
  // The player's look speed and inverted look (the Settings popup's Access page).
  const float speed = AccessOptions::LookSpeed();
  xMove = LockAxis.x * _Sensivity * t * speed;
  yMove = LockAxis.y * _Sensivity * t * speed * (AccessOptions::InvertLook() ? -1.0f : 1.0f);
  // Dragging up looks up, and pitch up is negative.
  xRotation = std::clamp(xRotation - yMove, -kPitchLimit, kPitchLimit);
  platform::Transform* camera = transform();
  camera->SetLocalRotation(platform::QuatSlerp(camera->localRotation(),
                                               platform::QuatFromEuler({xRotation, 0, 0}), t * rotationSpeed));
  // Small yaw changes are finger jitter; dropping them keeps the view still under a resting finger.
  if (std::fabs(xMove) > _MinSensivety)
    if (platform::Transform* body = _Rotation.Get()) body->Rotate({0, xMove, 0}, platform::Space::Self);
}

void CameraLook::LookAtTarget(const platform::Transform& target, float t) {
  platform::Transform* camera = transform();
  const platform::Vec3 towards = target.position() - camera->position();
  if (glm::length(towards) < 1e-5f) return;
  const platform::Quat look = platform::QuatLookRotation(glm::normalize(towards));

  // The camera only pitches; the body takes the yaw.
  const platform::Quat parent =
      camera->parent() ? camera->parent()->rotation() : platform::QuatIdentity();
  platform::Vec3 camera_euler = platform::EulerFromQuat(glm::inverse(parent) * look);
  camera_euler.y = 0;
  camera->SetLocalRotation(
      platform::QuatSlerp(camera->localRotation(), platform::QuatFromEuler(camera_euler), t * rotationSpeed));

  if (platform::Transform* body = _Rotation.Get()) {
    platform::Vec3 body_euler = platform::EulerFromQuat(look);
    body_euler.x = 0;
    body->SetRotation(platform::QuatSlerp(body->rotation(), platform::QuatFromEuler(body_euler), t * rotationSpeed));
  }
  // Looking by hand resumes from here without a jump.
  xRotation = SignedDegrees(camera->eulerAngles().x);
}

void CameraLook::PlaceCenter() {
  CenterHandle* center = CenterHandle::Instance();
  if (!center) return;
  const platform::Transform* camera = transform();
  center->SetPosition(camera->position() + camera->forward() * _distanceCenter);
  center->SetRotation(camera->rotation());
}

}  // namespace sneakout
