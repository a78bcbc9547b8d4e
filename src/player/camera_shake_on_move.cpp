/*
 * Moves the camera's local position by one of three means: a shake tween, a glide tween to a new
 * height, or a direct sideways sway. Two flags decide which, and Update writes no position while
 * either is set, so it does not fight a running tween. The sway is centred on the x recorded in
 * Start.
 */
#include "player/camera_shake_on_move.h"

#include <cmath>

#include "platform/tween.h"
#include "player/player_handle.h"

namespace sneakout {
namespace {

constexpr float kHeightTolerance = 0.1f;
constexpr float kGlideSeconds = 0.2f;

}  // namespace

void CameraShakeOnMove::Start() {
  if (platform::Transform* camera = cameraTransform.Get()) initialCameraPosition = camera->localPosition();
  _player = GetComponent<PlayerHandle>();
}

void CameraShakeOnMove::ShakeCamera() {
  isShakePosition = true;
  if (platform::Transform* camera = cameraTransform.Get())
    platform::tween::ShakePosition(camera, duration, strength, vibrato, randomness, false, true);
  platform::tween::DelayedCall(duration, [this] { isShakePosition = false; }, true).SetTarget(this);
}

bool CameraShakeOnMove::GlideToHeight(platform::Transform& camera, float h) {
  // A gap within 0.1 is left for the caller to snap: from 1.6, a target of 1.55 returns false,
  // while 1.0 starts a glide.
  if (std::fabs(h - camera.localPosition().y) <= kHeightTolerance) return false;
  _cameraChangePositionTimer = 0;
  isChangePosition = true;
  platform::tween::Kill(&camera);
  platform::tween::LocalMoveY(&camera, h, kGlideSeconds);
  return true;
}

void CameraShakeOnMove::Update() {
  platform::Transform* camera = cameraTransform.Get();
  PlayerHandle* player = _player.Get();
  if (!camera || !player || isShakePosition) return;
  const float dt = platform::Current().time().deltaTime;
  if (isChangePosition) {
    _cameraChangePositionTimer += dt;
    if (_cameraChangePositionTimer > kGlideSeconds) isChangePosition = false;
    return;
  }
  const float h = player->getCameraPostion();
  if (player->IsCharacterMoving()) {
    shakeTimer += dt * shakeFrequency;
    if (GlideToHeight(*camera, h)) return;
    camera->SetLocalPosition({initialCameraPosition.x + shakeMagnitude * std::sin(shakeTimer), h,
                              camera->localPosition().z});
  } else {
    if (!GlideToHeight(*camera, h)) camera->SetLocalPosition({initialCameraPosition.x, h, initialCameraPosition.z});
    // The next walk starts from sin(0), the centre of the sway, so the camera does not jump
    // sideways.
    shakeTimer = 0;
  }
}

}  // namespace sneakout
